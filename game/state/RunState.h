#pragma once
// Flags of this run and where the player is: the scene shown, the mode, the platform,
// the layout's stretch.
#include <string>

#include "game/state/GlobalsTypes.h"

namespace game {

struct RunState {
    using SCENES = GlobalsTypes::SCENES;
    using PLATFORMS = GlobalsTypes::PLATFORMS;
    using GAMEMODES = GlobalsTypes::GAMEMODES;

    // Run flags and navigation.
    int useAWS = 0;                // answer of the active-server request
    bool Test = false;             // test mode: test server, test ad units
    bool TR = false;               // use the regional game server
    SCENES scene = SCENES::START;  // the scene now shown
    std::string prevScene = "";    // name of the scene to return from
    // The contest join, between two rounds, sent a first-time player to the tutorial; the
    // tutorial says why it comes first and clears it.
    bool joinCompetiton = false;
    std::string os = "notdefined";  // set to "android" by every initialize()
    bool joinSolo = false;
    PLATFORMS platform = PLATFORMS::ANDROID;  // target store platform
    GAMEMODES gameMode = GAMEMODES::MULTI;    // mode of the hexagonal-board game
    bool enableRewardedVideo = true;
    bool isInitialized = false;     // the one-time part of initialize() has run
    bool waiting = false;           // a contest countdown is open
    bool isDictDialogOpen = false;  // the name-change dialog has opened
    float newxscale = 1.0f;  // horizontal stretch of the layout, 1 to 1.1 (calculatenewscale)

    // Every field back to its default.
    void reset() { *this = RunState{}; }
};

}  // namespace game
