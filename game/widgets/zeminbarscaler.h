#pragma once
// The top bar of a screen: widened by Globals.newxscale on screens wider than the reference
// (at least by 1.1, the look the bar was drawn for), with its four inner pieces scaled back
// so they keep their proportions; and, while `colorTween` is set, a colour pulse between
// white and dark purple every 2 s (for example when time runs short).
#include <vector>
#include "engine/core/Component.h"

#include "engine/core/Handle.h"

namespace game {

class zeminbarscaler : public engine::Component {
  public:
    // Pieces inside the bar (cup, stats, clock, time text); any may be missing.
    engine::Ref<engine::Object> kupa, stat, saat, timetext;
    // Further pieces that keep their proportions the same way (a bar with more buttons).
    std::vector<engine::Ref<engine::Object>> pieces;

    // One flag for every bar: the pulse runs while it is set. Cleared when a bar starts.
    inline static bool colorTween = false;

    void start() override;
    void update() override;

    // The bar's colour at `seconds` after the app started, as the pulse draws it.
    struct Rgb {
        float r, g, b;
    };
    static Rgb pulseColor(double seconds);
};

}  // namespace game
