#pragma once
// What every renderer keeps of the last frame it drew, to draw only when something visible
// changed: per draw item the graphic, its screen transform, clip, rectangle, colour, caret,
// text block, sprite and fill. A backend whose pixels stay between frames (the page's canvas)
// also asks where the frame changed and redraws only that part.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Color.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine::render {

// The screen pixels (x y = top left) an item can touch: its rectangle through its transform,
// within its clip, grown by a pixel for edge smoothing.
ui::Rect screenBoundsOf(const ui::DrawItem& item);

class ShownFrame {
  public:
    // Whether `items` on a width x height output cleared in `clear` look as the frame kept.
    bool same(const std::vector<ui::DrawItem>& items, int width, int height,
              const ui::Color& clear) const;
    // Where `items` differ from the frame kept, in screen pixels: an empty rectangle when
    // they look the same, nothing when all of it must be drawn (no frame kept, another
    // output size or clear colour).
    std::optional<ui::Rect> changedArea(const std::vector<ui::DrawItem>& items, int width,
                                        int height, const ui::Color& clear) const;
    // Keeps `items` as the frame shown.
    void keep(const std::vector<ui::DrawItem>& items, int width, int height,
              const ui::Color& clear);
    // The next frame is drawn whatever it shows (the output's pixels were lost).
    void forget() { shown_.clear(); }

  private:
    struct Look {
        const void* graphic = nullptr;
        Affine2 toScreen;
        ui::Rect clip, rect, bounds;
        ui::Color color;
        std::optional<ui::Rect> caret;
        const void* block = nullptr;  // texts: the laid-out block (keyed by what it shows)
        ui::Sprite sprite;            // images only, from here on
        int fillMethod = 0, fillOrigin = 0;
        float fillAmount = 0;
        bool fillClockwise = false;
        // Whether `item` shows the same as this (computed without copying anything).
        bool shows(const ui::DrawItem& item) const;
    };
    static Look lookOf(const ui::DrawItem& item);
    bool sameOutput(int width, int height, const ui::Color& clear) const;

    std::vector<Look> shown_;  // the last frame drawn, then a sentinel; empty: none kept
    int width_ = 0, height_ = 0;
    ui::Color clear_;
};

}  // namespace engine::render
