#pragma once
// The game's named colours, so that screens built at different times look like one game.
#include "engine/ui/Color.h"

namespace game::palette {

using engine::ui::Color;

inline constexpr Color backgroundTop = Color::hex(0x2B1646);     // deep purple
inline constexpr Color backgroundBottom = Color::hex(0x4A2377);  // lower end of the gradient
inline constexpr Color panel = Color::hex(0xF4EEFA);             // panels and tiles
inline constexpr Color hiddenCell = Color::hex(0x6C4A93);        // a covered grid cell
inline constexpr Color letterPurple = Color::hex(0x5B2A86);      // idle letter
inline constexpr Color letterGreen = Color::hex(0x2EAD5B);       // key letter, right word
inline constexpr Color letterBrown = Color::hex(0xA8672C);       // traced letter, other keys
inline constexpr Color accent = Color::hex(0xFFB627);            // amber buttons
inline constexpr Color onAccent = Color::hex(0x2B1646);          // text on amber
inline constexpr Color danger = Color::hex(0xE5484D);            // wrong / danger
inline constexpr Color mutedText = Color::hex(0xBFAED6);         // secondary labels
inline constexpr Color white = Color(1, 1, 1, 1);
inline constexpr Color black = Color(0, 0, 0, 1);
inline constexpr Color clear = Color(0, 0, 0, 0);

// The same colour a few percent darker, for the soft shadow under tiles and buttons.
constexpr Color shade(const Color& c, float amount = 0.03f) {
    const float k = 1.0f - amount;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace game::palette
