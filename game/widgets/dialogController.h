#pragma once
// The modal dialog: up to three lines of text and a row of numbered buttons. It sits on the
// child "DialogWindow" of a dialog's root object; a click reports the button's index to the
// callback after the closing animation and removes the whole root.
//
// Calling order (see also game::openDialog in Templates.h, which does all of it):
//   1. instantiate the dialog template under the scene script's object without keeping the
//      world position, and make it the last sibling;
//   2. store the texts in the shared str / str2 / str3, set font sizes, button labels and
//      the callback on the "DialogWindow" controller;
//   3. the window builds itself in its first frame (start): it shows the shared texts
//      (replacing any set with setText before), adds one button per label and pops open.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/tween/Animation.h"

namespace game {

class dialogController : public engine::Component {
  public:
    // Told which button closed the window.
    using onClick = std::function<void(std::int32_t)>;

    // Template of one button: a DialogButtonScript, a Button and a child "Text" label.
    engine::Template buttonTemplate;
    // Button labels in order; button i gets index i. Must be set before the first frame; an
    // empty list counts as no labels.
    std::vector<std::string> buttonNames;
    onClick onBtnClickDelegate;
    // The texts the next dialog to start shows; shared by all dialogs, kept between them.
    static inline std::string str, str2, str3;
    std::int32_t fontsize1 = 56, fontsize2 = 70, fontsize3 = 56;

    // Sets font size and text of the labels on the children "Text", "Text2", "Text3"
    // (missing "Text2" / "Text3" are skipped; a missing "Text" writes an error line).
    void setText(const std::string& txt1, const std::string& txt2, const std::string& txt3);
    // The font sizes used by the next setText.
    void setFontSize(std::int32_t f1, std::int32_t f2, std::int32_t f3);
    void setDelegate(onClick clickDelegate) { onBtnClickDelegate = std::move(clickDelegate); }
    void setButtonNames(std::vector<std::string> names) { buttonNames = std::move(names); }

    // The close sequence: click sound, scale to 0.6 in 0.5 s (in-back), then
    // notifyAndClose. Clicks after the first are ignored while the window closes.
    void buttonClicked(std::int32_t id);
    // Logs "Clicked button id <id>", tells the callback and destroys the window's parent.
    void notifyAndClose(std::int32_t id);

    // Whether a button was clicked and the window is on its way out.
    bool closing() const { return closing_; }

    // The object the dialog belongs to. A dialog moved out from under its owner (to be drawn
    // over more of the screen) closes, without telling the callback, once the owner is
    // destroyed or inactive: it never outlives the part of the screen that opened it.
    void setOwner(engine::Object* o);

    void start() override;
    void update() override;

  private:
    bool closing_ = false;
    bool owned_ = false;
    engine::Ref<engine::Object> owner_;
    engine::tween::TweenHandle open_;
};

}  // namespace game
