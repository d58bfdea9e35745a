#pragma once
// The widget templates (dialogs, banners, panels, the sound button, the countdown label) and
// helpers that create them the way the scenes do: instantiated under the caller's object
// without keeping the world position and moved to the last sibling place, so that they are
// drawn on top.
//
//   game::registerWidgetTemplates();                  // once; safe to call again
//
//   game::DialogContent d;                                // a dialog
//   d.str = "Could not connect to the game.";
//   d.buttonNames = {"OK", "Retry"};
//   d.onClick = [](std::int32_t id) { ... };
//   game::openDialog(&object(), d);
//
//   auto* banner = game::createBanner(&object(), false);   // a banner
//   banner->setMessage("Target Word +10", 56);
//   banner->show(2);
//
//   auto* timer = game::createTimer(&object(), "timerGame");  // a countdown label
//   timer->setRemainingTime(120, [] { ... });
//
// Structure of each template (names that scripts look up are fixed):
//   "Dialog"             root "Dialog" (full-screen dimmer) > "DialogWindow" (dialogController,
//                        rounded panel) > "Text", "Text2", "Text3" (labels), "buttonHolder"
//                        (a row of buttons); buttonTemplate = "DialogButton".
//   "MessageDialog"      as "Dialog" with one text: "DialogWindow" > "Text", "buttonHolder"
//                        (no "Text2" and "Text3"), for the dialogs that set only the first
//                        shared text.
//   "DialogButton"       "DialogButton" (Image, Button, DialogButtonScript) > "Text".
//   "InputDialog"        root "InputDialog" (an empty holder) > "DialogWindow"
//                        (inputDialogController) > "Dimmer" (full-screen), "Panel", "Title",
//                        "InputField" (InputField) > "Text" + "Placeholder", "Warning",
//                        "buttonHolder"; buttons "OK" (index 0) and "Cancel" (index 1);
//                        buttonTemplate = "InputDialogButton". The dimmer that catches
//                        presses lives in the window, so it goes when the window closes and
//                        the holder left in place blocks nothing.
//   "InputDialogButton"  as "DialogButton", with a dialogButtonInputScript.
//   "TopInfo"            "TopInfo" (topinfoController, panel) > "Message" > "Text",
//                        "Button" > "Text" (hidden until topinfoController::showButton);
//                        no header (h empty).
//   "TopInfoHeader"      as "TopInfo" with "Header" > "Text" above the message.
//   "PopupPanel"         "PopupPanel" (popupScreenController, Image) > "Title", "Text",
//                        "btnExit" (Button) > "Text".
//   "WaitPanel"          "WaitPanel" (waitTimerController, panel) > "Text", "TimerText".
//   "SoundButton"        "SoundButton" (soundBtnController) > "SoundOn", "SoundOff" (Buttons
//                        with a "Text" label each).
//   "TimerLabel"         "TimerLabel" (Text, TimerController with timerLabel bound).
//   "SoundManager"       "SoundManager" (AudioSource, SoundManager).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "game/widgets/dialogController.h"
#include "game/widgets/inputDialogController.h"

namespace game {

class topinfoController;
class popupScreenController;
class waitTimerController;
class soundBtnController;
class TimerController;
class SoundManager;

namespace widgetTemplates {
inline constexpr std::string_view kDialog = "Dialog";
inline constexpr std::string_view kMessageDialog = "MessageDialog";
inline constexpr std::string_view kDialogButton = "DialogButton";
inline constexpr std::string_view kInputDialog = "InputDialog";
inline constexpr std::string_view kInputDialogButton = "InputDialogButton";
inline constexpr std::string_view kTopInfo = "TopInfo";
inline constexpr std::string_view kTopInfoHeader = "TopInfoHeader";
inline constexpr std::string_view kPopupPanel = "PopupPanel";
inline constexpr std::string_view kWaitPanel = "WaitPanel";
inline constexpr std::string_view kSoundButton = "SoundButton";
inline constexpr std::string_view kTimerLabel = "TimerLabel";
inline constexpr std::string_view kSoundManager = "SoundManager";
}  // namespace widgetTemplates

// Registers every template above with engine::Template::add. Idempotent.
void registerWidgetTemplates();

// Instantiates `t` under `parent` without keeping the world position and makes it the last
// sibling. Null (with an error line from the template) for an empty template.
engine::Object* instantiateOnTop(const engine::Template& t, engine::Object* parent);

// What a dialog shows and whom it tells.
struct DialogContent {
    // Written to the shared dialogController::str / str2 / str3. Every use of a dialog sets
    // every line it shows, so a text not given is empty and nothing of an earlier dialog
    // survives; a caller that must leave a shared text as the last dialog left it sets it to
    // std::nullopt (and shows it in a template without that line).
    std::optional<std::string> str = std::string(), str2 = std::string(), str3 = std::string();
    std::int32_t fontsize1 = 56, fontsize2 = 70, fontsize3 = 56;
    std::vector<std::string> buttonNames;
    dialogController::onClick onClick;
};

// Creates a dialog from `templateName` under `parent` following the calling order: the
// shared texts, font sizes, labels and callback are set; the window builds itself in its
// first frame. `parent` becomes the dialog's owner: a dialog moved elsewhere closes once its
// owner is gone or inactive (dialogController::owner). Returns the window's controller, or null
// (with an error line) when the template or its "DialogWindow" is missing.
dialogController* openDialog(engine::Object* parent, const DialogContent& content,
                             std::string_view templateName = widgetTemplates::kDialog);

// Creates the input dialog under `parent` and sets its callback; its title, hint, field and
// buttons ("OK" index 0, "Cancel" index 1) come from the template. Returns its controller
// or null.
inputDialogController* openInputDialog(
    engine::Object* parent, inputDialogController::onClick onClick,
    std::string_view templateName = widgetTemplates::kInputDialog);

// A banner (with or without header) under `parent`, hidden above the screen until show.
topinfoController* createBanner(engine::Object* parent, bool withHeader = false);

// A popup panel with a title and a text; its exit button fades and removes it.
popupScreenController* createPopup(engine::Object* parent, const std::string& title,
                                   const std::string& text);

// A wait panel with a message, waiting above the screen until show().
waitTimerController* createWaitPanel(engine::Object* parent, const std::string& text);

// A countdown label object named `name` (scenes look theirs up as "timerGame").
TimerController* createTimer(engine::Object* parent, std::string name = "timerGame");

// The sound button under `parent`; with a size, both of its faces take that size (so it
// matches the buttons around it).
soundBtnController* createSoundButton(engine::Object* parent,
                                      std::optional<engine::Vec2> size = std::nullopt);

// Gives a button made from these templates a new size: its rectangle, its rounded face and
// its label "Text" (10 units in from each side).
void resizeButton(engine::Object& button, engine::Vec2 size);

// A sound player object: the first becomes SoundManager::instance and survives scene loads,
// later ones destroy themselves in the same call. Returns the live instance (or null when
// none could be made).
SoundManager* createSoundManager();

}  // namespace game
