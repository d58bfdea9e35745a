#pragma once
// One button of the input dialog; its grandparent carries the inputDialogController. When it
// starts it adds a click listener that calls onClick (keeping the listeners it has).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

class dialogButtonInputScript : public engine::Component {
  public:
    std::int32_t id = 0;
    std::string text;

    void setID(std::int32_t i) { id = i; }
    std::int32_t getId() const { return id; }
    // Stores the label and writes it to the child "Text" when that child has a label.
    void setText(std::string t);
    const std::string& getText() const { return text; }
    // Tells the inputDialogController on the grandparent, when there is one.
    void onClick();

    void start() override;
};

}  // namespace game
