#pragma once
// Colours of the items the UI benchmarks draw: any will do, the cost is the same.
#include "engine/ui/Color.h"

namespace bench_colours {
using engine::ui::Color;
inline const Color ground = Color::hex(0x1E2A3A);
inline const Color tile = Color::hex(0xF2F4F8);
inline const Color covered = Color::hex(0x56708F);
inline const Color glyph = Color::hex(0x3B4C9B);
inline const Color accent = Color::hex(0xF2C14E);
}  // namespace bench_colours
