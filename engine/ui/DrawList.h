#pragma once
// The draw list: what the UI asks a render backend to draw this frame, in draw order, with
// every decision already taken: the final colour (the graphic's own colour, the tint of the
// button that targets it, the canvas-group alpha above it), the rectangle to cover, and the
// caret of the focused input field. A backend (SDL today, a phone or a browser canvas later)
// only rasterises and draws what it is given; it knows nothing of buttons, focus or blinking.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiTree.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class Graphic;
class Image;
class Text;
struct DrawItem;

// A text block as the backend lays it out, in the text's local units.
struct TextExtent {
    float width = 0, height = 0;  // 0 x 0 for a text that shows nothing
    // Where the last line ends (for the caret): from the block's top left, y down.
    float endX = 0, endTop = 0, endHeight = 0;
    // The backend's own handle on the laid-out block, handed back to it in the draw item.
    const void* block = nullptr;
};

// Lays text out for the list builder: only the backend knows its fonts.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // The block of `item.text` drawn in `item.color` under `item.node`'s transform.
    virtual TextExtent measure(const DrawItem& item) = 0;
};

struct DrawItem {
    UiNode node;
    // Exactly one of the two is set.
    const Image* image = nullptr;
    const Text* text = nullptr;
    // Final colour, alpha included; for a plain (or missing) sprite also its fill.
    Color color;
    // Local units. An image: the area its sprite covers (its aspect kept when asked). A
    // text: where the block goes inside the text's rectangle, placed by its alignment.
    Rect rect;
    TextExtent extent;  // texts only
    // Local units: the caret, drawn as a flat block in `color`, while it is shown.
    std::optional<Rect> caret;
};

// Lays the scene out for the screen and lists what to draw (cleared first). Graphics that
// would not show (no area, fully transparent, clipped away) are left out. The caret of the
// focused input field blinks twice a second on the engine's clock.
void buildDrawList(Engine& engine, Vec2 screenSize, TextMeasure& measure,
                   std::vector<DrawItem>& out);

}  // namespace engine::ui
