#pragma once
// What the buttons of both dialogs share: an index and a label, the window two levels up
// (the button sits in the window's button row), and binding the Button's click to onClick.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class DialogButtonBase : public engine::Component {
  public:
    std::int32_t id = 0;
    std::string text;

    void setID(std::int32_t i) { id = i; }
    std::int32_t getId() const { return id; }
    // Stores the label and writes it to the child "Text" when that child has a label.
    void setText(std::string t);
    const std::string& getText() const { return text; }
    // Tells the window's controller, when there is one.
    virtual void onClick() = 0;

  protected:
    // The component T of the window, the button's grandparent; null when there is none.
    template <class T>
    T* windowComponent() const {
        engine::Object* holder = object().parent();
        engine::Object* window = holder ? holder->parent() : nullptr;
        return window ? window->getComponent<T>() : nullptr;
    }
    // Adds a click listener on this object's Button that calls onClick, first removing the
    // Button's other listeners when `replaceListeners`. `who` names the script in the error
    // line written when the object has no Button.
    void bindClick(bool replaceListeners, std::string_view who);
};

}  // namespace game
