#pragma once
// Finding scene objects the way a script names them, and where they are on the screen.
//
// A TARGET is one of
//   NAME              the first object with that name, in draw order
//   NAME/NAME/...     a path: the first object with the first name whose direct children
//                     continue the path, name by name
//   tag:TAG:INDEX     the INDEX-th (0-based) active object with that tag, in draw order
//   @X,Y              a screen pixel (top left origin, y down)
// Draw order: root objects by the sorting order of their canvas, equal orders in scene
// order; inside a root depth first, a parent before its children, children in sibling order.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Rect.h"

namespace engine::headless {

// The root objects that are not destroyed, in draw order.
std::vector<Object*> rootsInDrawOrder(const Engine& engine);
// Calls `visit` for every object that is not destroyed (active or not), in draw order.
void forEachInDrawOrder(const Engine& engine, const std::function<void(Object&)>& visit);

struct TargetMatch {
    Object* object = nullptr;  // null for a pixel, or when nothing matched
    Vec2 point;                // the pixel of an @X,Y target
    bool isPoint = false;
    std::string error;  // why nothing matched; empty on a match
    bool ok() const { return error.empty(); }
};

// Resolves `target`. Active objects are preferred; with `allowInactive` an inactive object
// matches when no active one does (names and paths only: tags count active objects).
TargetMatch findTarget(const Engine& engine, std::string_view target, bool allowInactive = false);

// The object's rectangle on the screen in pixels (x, y = top left corner): the bounding box
// of its layout rectangle's corners; a zero-size rectangle at its position when it has none.
// The layout is brought up to date first unless `layoutIsCurrent` (a caller measuring many
// objects updates it once with updateLayout()).
ui::Rect screenRectOf(const Object& o, bool layoutIsCurrent = false);
// Brings every layout rectangle up to date for the current screen size.
void updateLayout(Engine& engine);
// The point a tap on `o` uses: the centre of its layout rectangle (engine::ui::screenPointOf).
Vec2 tapPointOf(const Object& o);

// What a press at `point` would reach when it is meant for `o`: null when the topmost
// raycast target there is `o`, one of its descendants or one of its parents (the press
// reaches `o` or bubbles through it), or when there is no raycast target at all; otherwise
// the object whose graphic lies on top.
Object* coveringObject(Engine& engine, const Object& o, Vec2 point);

// A slash path of names from the scene root to `o`, for messages.
std::string pathOf(const Object& o);

}  // namespace engine::headless
