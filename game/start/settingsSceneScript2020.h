#pragma once
// The settings screen ("Settings2020"): shows the nickname and changes it through the input
// dialog and the game server's "/update_playername"; the back key leads home. The name shown
// is always the one the server answered; a failed or unreadable answer keeps the old name.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/net/WebRequests.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/net/Requests.h"

namespace game {

class REST2020;

class settingsSceneScript2020 : public engine::Component {
  public:
    engine::Ref<engine::ui::Button> FBBtn;
    engine::Ref<engine::ui::Text> playername;  // shows the nickname
    engine::Template inputDialogTemplate;
    engine::Template TopInfoWOHeaderTemplate, TopInfoWithHeaderTemplate;
    Requests requests;
    bool msgShown = false;
    engine::Ref<engine::Object> accountList;
    engine::Ref<REST2020> rest;

    // Globals.scene = SETTINGS, Globals.initialize(), then the name into its label.
    void start() override;
    // The back key loads "StartNew".
    void update() override;

    void updateText();
    void prevScene();
    void onCloseButtonClick() {}
    // Opens the nickname dialog at (0, 100) under this object.
    void changeName();
    // Logs "Entered Name <name>"; a name of 3 or more characters (UTF-16 units) is sent,
    // whichever button closed the dialog.
    void onInputDialogButtonClick(std::int32_t id, const std::string& name);
    void onUpdateRequestComplete(engine::net::WebRequest& www);
    void onUpdateError(engine::net::WebRequest& www);
};

}  // namespace game
