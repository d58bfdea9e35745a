#pragma once
// Small builders for scene content: layout nodes, images, labels and buttons in the units of
// the 1265 x 2732 portrait layout, in the game's palette.
//
// Positions passed as `Top` are measured from the top left corner of the layout (x right,
// y down), the way the screens are drawn up; they are turned into canvas positions (origin
// at the centre, y up) for objects directly under the canvas.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {
class TimerController;
}

namespace game::scenes {

inline constexpr float kLayoutWidth = 1265.0f;
inline constexpr float kLayoutHeight = 2732.0f;
// The layout's middle, measured from the left.
inline constexpr float kCentreX = kLayoutWidth / 2;
// The content panels of the rank, profile and end screens: their width and the translucent
// white they are drawn in over the background.
inline constexpr float kPanelWidth = 1100;
inline const engine::ui::Color kGlassPanel = engine::ui::Color(1, 1, 1, 0.10f);

// The canvas position of a point measured from the top left of the layout.
constexpr engine::Vec3 fromTop(float x, float y) {
    return {x - kLayoutWidth / 2, kLayoutHeight / 2 - y, 0};
}

// An object with a layout rectangle of `size`, its centre at `local` in its parent.
engine::Object* node(engine::Object* parent, std::string name, engine::Vec3 local,
                     engine::Vec2 size);
// The same, centred on `centre` measured from the top left (for children of the canvas).
engine::Object* nodeTop(engine::Object* parent, std::string name, engine::Vec2 centre,
                        engine::Vec2 size);
// A full-screen node that stretches with its parent.
engine::Object* fill(engine::Object* parent, std::string name);

// An image drawing `sprite` on `o`; not a pointer target unless `catchesPointer`.
engine::ui::Image* image(engine::Object* o, engine::ui::Sprite sprite, bool catchesPointer = false);

struct LabelStyle {
    int size = 56;
    engine::ui::Color color = engine::ui::Color(1, 1, 1, 1);
    bool bold = false;
    engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter;
};
// A label on its own child object named `name`, as large as `size`.
engine::ui::Text* label(engine::Object* parent, std::string name, std::string text,
                        LabelStyle style, engine::Vec2 size, engine::Vec3 local = {});

struct ButtonStyle {
    engine::ui::Color fill;
    engine::ui::Color textColor;
    int textSize = 60;
    float radius = 0.18f;
    bool round = false;  // a circle instead of a rounded rectangle
};
// A button with a caption in a child "Text"; `onClick` (may be empty) is its listener.
engine::ui::Button* button(engine::Object* parent, std::string name, std::string caption,
                           engine::Vec3 local, engine::Vec2 size, ButtonStyle style,
                           std::function<void()> onClick = {});

// The countdown "timerGame" (createTimer) centred in `parent` at `size`: bold white figures
// showing `seconds` in the normal format ("02:00") until it starts. Null when it cannot be made.
game::TimerController* countdownLabel(engine::Object* parent, engine::Vec2 size, int seconds);

// Makes sure the pointer events of the current engine are delivered.
void enablePointerEvents();

// The background of every screen: a vertical gradient over the whole canvas, and its top
// colour as the canvas's backdrop (the screen around a letterboxed canvas).
engine::Object* background(engine::Object* canvas);

}  // namespace game::scenes
