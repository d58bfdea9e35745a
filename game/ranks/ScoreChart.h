#pragma once
// A small chart of scores drawn with the engine's own pieces: axes as thin bars, each value as
// a bar (Bars) or as a point joined to the next by a line (Line), the highest value written at
// the top of the scale and "0" at its foot, the first and the last game named under the axis.
// show() draws it anew under the chart's object, inside the object's rectangle.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace game::ranks {

class ScoreChart : public engine::Component {
  public:
    enum class Kind { Bars, Line };
    Kind kind = Kind::Bars;
    engine::ui::Color ink = engine::ui::Color(1, 1, 1, 1);    // axes and labels
    engine::ui::Color marks = engine::ui::Color(1, 1, 1, 1);  // bars, points and lines

    // Draws `values` (oldest first). Values below 0 count as 0.
    void show(const std::vector<int>& values);
    // The values shown last.
    const std::vector<int>& values() const { return values_; }

    // Room kept for the scale's labels, left of and under the plot.
    static constexpr float kScaleWidth = 180, kScaleHeight = 80;

  private:
    std::vector<int> values_;
};

}  // namespace game::ranks
