/*
 * Ties the scene names to the functions that build them, after registering the templates those
 * builders look up by name.
 */
#include "game/scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/ClassicEndScenes.h"
#include "game/scenes/ClassicGameScene.h"
#include "game/scenes/ClassicTemplates.h"
#include "game/scenes/ContestScene.h"
#include "game/scenes/GlobalrankScene.h"
#include "game/scenes/PracticeScene.h"
#include "game/scenes/ProfileScene.h"
#include "game/scenes/StartScreens.h"
#include "game/scenes/StatisticsScene.h"
#include "game/scenes/TutorialScene.h"

namespace game {

void registerScenes() {
    scenes::registerClassicTemplates();
    scenes::registerBoardTemplates();
    scenes::registerStartTemplates();
    // The builders are handed over as functions; no scene is built here. The name is the key other
    // code loads a scene by, as the store's back button does with loadScene("StartNew"), so a name
    // changed here has to change at those calls too.
    engine::Scenes::add("StartNew", scenes::buildStartScene);
    engine::Scenes::add("Settings2020", scenes::buildSettingsScene);
    engine::Scenes::add("Buy2020", scenes::buildBuyScene);
    engine::Scenes::add("ClassicGame", scenes::buildClassicGame);
    engine::Scenes::add("ClassicGameUntimed", scenes::buildClassicGameUntimed);
    engine::Scenes::add("ClassicLevelEndSuccess", scenes::buildClassicLevelEndSuccess);
    engine::Scenes::add("ClassicLevelEndFail", scenes::buildClassicLevelEndFail);
    engine::Scenes::add("ClassicLevelEndUntimed", scenes::buildClassicLevelEndUntimed);
    engine::Scenes::add("ClassicGameEnd", scenes::buildClassicGameEnd);
    engine::Scenes::add("Game2020", scenes::buildContestScene);
    // The practice scene has a single entry, although the home screen has a solo and a student
    // button for practice.
    engine::Scenes::add("gameSolo", scenes::buildPracticeScene);
    engine::Scenes::add("Tutorial2020", scenes::buildTutorialScene);
    engine::Scenes::add("Globalrank2020", scenes::buildGlobalrankScene);
    engine::Scenes::add("Profile2020", scenes::buildProfileScene);
    engine::Scenes::add("Statistics2020", scenes::buildStatisticsScene);
}

}  // namespace game
