#pragma once
// A one-line text input field. Pressing it gives it the focus (pressing anything else takes
// the focus away); while focused it takes the text typed this frame
// (engine.input() Text events) and Backspace, up to the character limit (counted in
// characters, not bytes). Enter ends the edit. Control characters and line breaks are not
// taken. The field shows its text in its text component (rich text off there, so typed
// markup stays plain) and shows the placeholder only while the text is empty.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {

class Text;
class Graphic;

class InputField : public Component {
  public:
    using TextListener = std::function<void(const std::string&)>;

    const std::string& text() const { return text_; }
    // Cut to the character limit; tells the value listeners when it changed.
    void setText(std::string t);
    // 0: no limit. Negative values count as 0. Cuts the current text.
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int n);

    Text* textComponent() const;
    void setTextComponent(Text* t);
    Graphic* placeholder() const;
    void setPlaceholder(Graphic* g);

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool isInteractable() const;

    bool isFocused() const;
    void activateInputField();
    // Ends the edit: the end-edit listeners are told when the field had the focus.
    void deactivateInputField();

    void addValueChangedListener(TextListener fn) { valueChanged_.push_back(std::move(fn)); }
    void addEndEditListener(TextListener fn) { endEdit_.push_back(std::move(fn)); }

    void onPointerDown(const PointerEvent&) override {}
    void start() override { refreshDisplay(); }
    void update() override;
    void onDisable() override;

  private:
    friend class EventSystem;
    void changed();
    void refreshDisplay();
    void endEdit();

    std::string text_;
    int characterLimit_ = 0;
    bool interactable_ = true;
    Ref<Component> textComponent_, placeholder_;
    std::vector<TextListener> valueChanged_, endEdit_;
};

}  // namespace engine::ui
