#pragma once
// The input dialog: a text field and a row of buttons; used for the nickname change. Any
// button other than index 1 needs an entry at least 3 long, counted in UTF-16 code units as
// every length the server and the stored data see (so a character outside the Basic
// Multilingual Plane counts 2, and no length is counted in bytes); a shorter entry only
// pulses the warning label. The field has the keyboard focus from the dialog's first frame.
// Closing scales the window to 0.6 and hands the index and the text to the callback, then
// destroys the window object (the template's root object stays; everything that blocks the
// screen belongs to the window).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Animation.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

class inputDialogController : public engine::Component {
  public:
    // Told the button and the typed text.
    using onClick = std::function<void(std::int32_t, const std::string&)>;

    // The shortest entry (UTF-16 code units) that buttons other than index 1 take.
    static constexpr std::size_t kMinCharacters = 3;

    // Button template: a dialogButtonInputScript, a Button and a child "Text" label.
    engine::Template buttonTemplate;
    engine::Ref<engine::ui::InputField> inp;
    // Button labels, set in the template; an empty list counts as no labels.
    std::vector<std::string> buttonNames;
    // The row that receives the buttons.
    engine::Ref<engine::Object> btnHolder;
    // The hint that pulses when the entry is too short.
    engine::Ref<engine::ui::Text> warning;
    onClick onBtnClickDelegate;

    void setDelegate(onClick clickDelegate) { onBtnClickDelegate = std::move(clickDelegate); }
    void setButtonNames(std::vector<std::string> names) { buttonNames = std::move(names); }
    // The text in the field ("" without a field).
    std::string inputText() const;

    void buttonClicked(std::int32_t id);
    // Logs "Clicked button id <id>", tells the callback and destroys the window object.
    void notifyAndClose(std::int32_t id, const std::string& text);

    bool closing() const { return closing_; }

    void start() override;

  private:
    void pulseWarning();
    bool closing_ = false;
    engine::tween::TweenHandle open_, pulse_;
    bool warningScaleKnown_ = false;
    engine::Vec3 warningScale_{1, 1, 1};
};

}  // namespace game
