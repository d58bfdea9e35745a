#pragma once
// One button of a dialog. It sits in the window's "buttonHolder", so the window (with the
// dialogController) is its grandparent. When it starts it clears its Button's click
// listeners and adds one that calls onClick.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

class DialogButtonScript : public engine::Component {
  public:
    std::int32_t id = 0;
    std::string text;

    void setID(std::int32_t i) { id = i; }
    std::int32_t getId() const { return id; }
    // Stores the label and writes it to the child "Text" when that child has a label.
    void setText(std::string t);
    const std::string& getText() const { return text; }
    // Tells the dialogController on the grandparent, when there is one.
    void onClick();

    void start() override;
};

}  // namespace game
