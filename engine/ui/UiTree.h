#pragma once
// Walks the scene in draw order for the renderer and the event system, and keeps the layout
// rectangles in step with the screen.
//
// Draw order: root objects by the sorting order of their canvas (0 without one), equal
// orders in scene order; inside a root depth first, a parent before its children, children
// in sibling order (later ones on top). Inactive objects and their subtrees are skipped.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::ui {

class Button;
class Graphic;

struct UiNode {
    Graphic* graphic = nullptr;
    Affine2 toCanvas;  // the graphic's local space -> canvas units
    float alpha = 1;   // product of the canvas-group alphas above and on the object
    bool blocksRaycasts = true;
    Rect clip;              // screen pixels, x y = top left: viewport and masks
    CanvasMapping mapping;  // of the canvas the graphic is drawn on
};

// Sizes the root canvases for the screen and brings every RectTransform up to date.
void updateLayout(Engine& engine, Vec2 screenSize);
// The enabled graphics of active objects in draw order (cleared first); with `buttons`, also
// the enabled buttons of those objects (cleared first), in the same order.
void collectUiNodes(Engine& engine, Vec2 screenSize, std::vector<UiNode>& out,
                    std::vector<const Button*>* buttons = nullptr);

// The backdrop of the first active root canvas, in drawing order, that names one; none when
// no canvas does.
std::optional<Color> backdropOf(Engine& engine);

// The canvas mapping that applies to `o` (its outermost canvas's, else the default) for the
// current Screen size.
CanvasMapping mappingOf(const Object& o);
// Where the centre of the object's rectangle (its position when it has none) is on the
// screen now, in pixels: scene tests and scripted play tap there.
Vec2 screenPointOf(const Object& o);

}  // namespace engine::ui
