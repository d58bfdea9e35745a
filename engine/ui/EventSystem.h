#pragma once
// Turns the frame's raw pointer input into pointer events on UI objects.
//
// Once per frame (Phase::Pointer) it brings the layout up to date and handles the events of
// engine.input().frameEvents() in order. For each pointer (the mouse, id -1, and each
// touch, ids 0 and up) it finds the hit: the topmost graphic under the pointer in draw
// order that is a raycast target (objects that are inactive, graphics that are disabled or
// not raycast targets, and graphics under a canvas group that does not block raycasts are
// passed over; so are points outside the canvas viewport or a RectMask).
//
// Delivery (each call goes to every active, enabled component of the object):
//   enter / exit  to every object of the hit's parent chain that the pointer newly entered
//                 or left, deepest first, exits before enters. Sliding from one cell to a
//                 neighbour while held gives the first cell exit and the next enter (their
//                 common parents get neither). The mouse also enters and exits while
//                 hovering; a touch leaves everything when it is lifted. The hit is
//                 refreshed every frame, so objects moving under a still pointer count.
//   down          bubbles: to the first object up the chain from the hit that holds a
//                 component that is not a passive UI part (a script, a Button, an
//                 InputField). Only the primary button (0) of the mouse presses.
//   up            to the object that received the down, wherever the pointer is now.
//   click         to the first Button up the chain from the hit, when the pointer goes down
//                 and up on the same button and it is interactable then.
//   focus         a press on (or inside) an InputField focuses it; any other press takes
//                 the focus away.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

class Graphic;
class Button;
class InputField;

class EventSystem : public EngineService {
  public:
    explicit EventSystem(Engine& engine);

    // Pointer processing on or off (off: no events are delivered, state is dropped).
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // The topmost raycast target at a screen point, or null.
    Graphic* raycast(Vec2 screen);
    // Every raycast target at the point, topmost first.
    std::vector<Graphic*> raycastAll(Vec2 screen);

    // The deepest object the pointer is in, or null.
    Object* hoveredObject(int pointerId = -1) const;
    // The object that received the pointer's down, while it is held.
    Object* pressedObject(int pointerId = -1) const;
    // Whether the pointer is over some raycast target.
    bool isPointerOverUi(int pointerId = -1) const { return hoveredObject(pointerId) != nullptr; }

    InputField* focusedField() const;
    // Moves the focus; the field losing it is told its edit ended.
    void setFocusedField(InputField* field);

    // The screen size the events are read against (Screen::width/height).
    static Vec2 screenSize();

  private:
    struct Entry {
        Ref<Object> ref;
        std::uint64_t id = 0;
    };
    struct Pointer {
        int id = -1;
        Vec2 position;
        bool known = false, held = false, seenThisFrame = false;
        std::vector<Entry> entered;  // hit first, then its parents
        Entry pressed;
        Ref<Component> button;
    };
    struct Hit {
        Graphic* graphic = nullptr;
        CanvasMapping mapping;
    };

    void frame();
    void handle(const InputEvent& e);
    Hit hitAt(Vec2 screen);
    Pointer& pointer(int id);
    void updateHover(Pointer& p, const Hit& hit, const PointerEvent& ev);
    void exitAll(Pointer& p, const PointerEvent& ev);
    void press(Pointer& p, const Hit& hit, const PointerEvent& ev);
    void release(Pointer& p, const Hit& hit, const PointerEvent& ev);
    PointerEvent eventFor(const Pointer& p, const Hit& hit, int button) const;

    Engine& engine_;
    bool enabled_ = true;
    std::vector<Pointer> pointers_;
    std::vector<UiNode> nodes_;
    Ref<Component> focused_;
};

}  // namespace engine::ui
