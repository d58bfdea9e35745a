#include "game/scenes/SceneRegistry.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/ClassicGameScene.h"
#include "game/scenes/ClassicTemplates.h"
#include "game/scenes/PlaceholderScreen.h"
#include "game/scenes/PracticeScene.h"
#include "game/scenes/StartScreens.h"
#include "game/scenes/TutorialScene.h"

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
    engine::Scenes::add("gameSolo", scenes::buildPracticeScene);
    engine::Scenes::add("Tutorial2020", scenes::buildTutorialScene);

    // PLACEHOLDER: screens of later versions. Each stays until its real scene is registered.
    const std::pair<const char*, const char*> later[] = {
        {"Game2020", "Contest"},
        {"ClassicLevelEndSuccess", "Level complete!"},
        {"ClassicLevelEndFail", "Time is up"},
        {"ClassicGameEnd", "Game complete!"},
        {"ClassicLevelEndUntimed", "Level complete!"},
        {"Globalrank2020", "Leaderboard"},
        {"Profile2020", "Profile"},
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
