#pragma once
// Marks a UI building block (layout rectangle, graphic, canvas, group) that draws or lays
// out but never handles pointer presses itself. Presses bubble past objects that hold only
// such components, up to the first object with a script, button or input field.
namespace engine::ui {

class PassiveComponent {
  public:
    virtual ~PassiveComponent() = default;
};

}  // namespace engine::ui
