#include "game/scenes/SceneRegistry.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/ClassicEndScenes.h"
#include "game/scenes/ClassicGameScene.h"
#include "game/scenes/ClassicTemplates.h"
#include "game/scenes/ContestScene.h"
#include "game/scenes/GlobalrankScene.h"
#include "game/scenes/PlaceholderScreen.h"
#include "game/scenes/ProfileScene.h"
#include "game/scenes/StartScreens.h"

namespace game {

void registerScenes() {
    scenes::registerClassicTemplates();
    scenes::registerBoardTemplates();
    engine::Scenes::add("ClassicGame", scenes::buildClassicGame);
    engine::Scenes::add("ClassicGameUntimed", scenes::buildClassicGameUntimed);
    scenes::registerStartTemplates();
    engine::Scenes::add("StartNew", scenes::buildStartScene);
    engine::Scenes::add("Settings2020", scenes::buildSettingsScene);
    engine::Scenes::add("Buy2020", scenes::buildBuyScene);
    engine::Scenes::add("ClassicLevelEndSuccess", scenes::buildClassicLevelEndSuccess);
    engine::Scenes::add("ClassicLevelEndFail", scenes::buildClassicLevelEndFail);
    engine::Scenes::add("ClassicLevelEndUntimed", scenes::buildClassicLevelEndUntimed);
    engine::Scenes::add("ClassicGameEnd", scenes::buildClassicGameEnd);
    engine::Scenes::add("Game2020", scenes::buildContestScene);
    engine::Scenes::add("Globalrank2020", scenes::buildGlobalrankScene);
    engine::Scenes::add("Profile2020", scenes::buildProfileScene);

    // PLACEHOLDER: screens of later versions. Each stays until its real scene is registered.
    const std::pair<const char*, const char*> later[] = {
        {"gameSolo", "Practice"},
        {"Tutorial2020", "Tutorial"},
    };
    for (const auto& [name, title] : later) {
        if (engine::Scenes::has(name)) continue;
        const std::string sceneName = name, sceneTitle = title;
        engine::Scenes::add(sceneName, [sceneName, sceneTitle] {
            scenes::buildPlaceholderScene(sceneName, sceneTitle);
        });
    }
}

}  // namespace game
