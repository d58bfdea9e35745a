/*
 * Builds the chart as a tree of small image and text objects under one "Plot" child, which each
 * call of show() replaces as a whole. The values are clamped and stored first, then the axes and
 * scale labels are placed, then the marks from left to right. Positions count from the middle of
 * the chart's rectangle, and the highest value sets the vertical scale.
 */
#include "game/ranks/ScoreChart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game::ranks {
namespace {

namespace ui = engine::ui;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

Object* piece(Object* parent, std::string name, Vec3 at, Vec2 size) {
    Object* o = engine::createObject(std::move(name), parent);
    ui::rectTransformOf(*o).setSizeDelta(size);
    o->setLocalPosition(at);
    return o;
}

void fillWith(Object* o, ui::Sprite sprite, ui::Color color) {
    auto* img = o->addComponent<ui::Image>();
    img->setSprite(std::move(sprite));
    img->setColor(color);
    // The pieces take no pointer hits, so a chart does not block touches meant for what lies
    // behind it.
    img->setRaycastTarget(false);
}

void caption(Object* parent, std::string name, std::string text, Vec3 at, Vec2 size,
             ui::Color color, ui::TextAnchor align) {
    Object* o = piece(parent, std::move(name), at, size);
    auto* t = o->addComponent<ui::Text>();
    t->setText(std::move(text));
    t->setFontSize(48);
    t->setColor(color);
    t->setWrap(false);
    t->setAlignment(align);
}

}  // namespace

void ScoreChart::show(const std::vector<int>& values) {
    values_.clear();
    for (int v : values) values_.push_back(std::max(v, 0));
    // The axes, labels and marks of the last drawing are all children of the plot, so they go with
    // it.
    if (Object* old = object().findChild("Plot")) engine().destroy(old);

    const Vec2 size = ui::rectTransformOf(object()).sizeDelta();
    // At least 10 units remain each way, so a rectangle smaller than the label margins still gives
    // a positive plot size. An 800 by 480 chart gives w 620, h 400, left -220 and bottom -160.
    const float w = std::max(size.x - kScaleWidth, 10.0f),
                h = std::max(size.y - kScaleHeight, 10.0f);
    // The plot's corner (left, bottom) in the chart's centred coordinates.
    const float left = -size.x / 2 + kScaleWidth, bottom = -size.y / 2 + kScaleHeight;
    Object* plot = piece(&object(), "Plot", {}, size);

    constexpr float kAxis = 6;
    fillWith(piece(plot, "AxisX", {left + w / 2, bottom, 0}, {w, kAxis}),
             ui::Sprite::plain({w, kAxis}), ink.withAlpha(0.6f));
    fillWith(piece(plot, "AxisY", {left, bottom + h / 2, 0}, {kAxis, h}),
             ui::Sprite::plain({kAxis, h}), ink.withAlpha(0.6f));
    // An empty list has no largest element to read, so it gets 0 at the top of the scale.
    const int top = values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end());
    caption(plot, "ScaleTop", std::to_string(top),
            {left - kScaleWidth / 2 - 10, bottom + h - 20, 0}, {kScaleWidth - 20, 60}, ink,
            ui::TextAnchor::MiddleRight);
    caption(plot, "ScaleZero", "0", {left - kScaleWidth / 2 - 10, bottom + 20, 0},
            {kScaleWidth - 20, 60}, ink, ui::TextAnchor::MiddleRight);
    // Without values the chart still shows its axes and scale.
    if (values_.empty()) return;

    const std::size_t n = values_.size();
    // Each value owns an equal slot and is marked at its middle: with w 620 and 4 values the step
    // is 155, and the first mark stands 77.5 right of the axis.
    const float step = w / static_cast<float>(n);
    const auto pointAt = [&](std::size_t i) {
        const float x = left + step * (static_cast<float>(i) + 0.5f);
        // The highest value reaches the full height: with a top of 200 and h 400, a 50 stands 100
        // above the axis. When all values are 0 the check avoids dividing by zero and leaves them
        // on the axis.
        const float y =
            bottom + (top > 0 ? h * static_cast<float>(values_[i]) / static_cast<float>(top) : 0);
        return Vec2{x, y};
    };
    caption(plot, "FirstGame", "1", {pointAt(0).x, bottom - kScaleHeight / 2, 0}, {120, 60}, ink,
            ui::TextAnchor::MiddleCenter);
    // With a single game this label would land on top of the first one.
    if (n > 1)
        caption(plot, "LastGame", std::to_string(n),
                {pointAt(n - 1).x, bottom - kScaleHeight / 2, 0}, {120, 60}, ink,
                ui::TextAnchor::MiddleCenter);

    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = pointAt(i);
        if (kind == Kind::Bars) {
            // The minimum of 4 units keeps a score of 0 visible as a thin strip and keeps bars
            // from vanishing when many share the width.
            const float barW = std::max(step * 0.7f, 4.0f), barH = std::max(p.y - bottom, 4.0f);
            fillWith(piece(plot, "Bar" + std::to_string(i + 1), {p.x, bottom + barH / 2, 0},
                           {barW, barH}),
                     ui::Sprite::plain({barW, barH}), marks);
            continue;
        }
        if (i + 1 < n) {
            // A thin bar from this point to the next, turned to meet it.
            const Vec2 q = pointAt(i + 1);
            const float dx = q.x - p.x, dy = q.y - p.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            Object* line = piece(plot, "Line" + std::to_string(i + 1),
                                 {(p.x + q.x) / 2, (p.y + q.y) / 2, 0}, {length, 8});
            // atan2 gives radians and the angles here are degrees: dx 100 and dy 100 turn the bar
            // by 45.
            line->setLocalEulerAngles(
                {0, 0, std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>});
            fillWith(line, ui::Sprite::plain({length, 8}), marks.withAlpha(0.8f));
        }
        // The dot is created after both lines that meet at this point, so it covers their ends.
        constexpr float kDot = 26;
        fillWith(piece(plot, "Point" + std::to_string(i + 1), {p.x, p.y, 0}, {kDot, kDot}),
                 ui::Sprite::circle(kDot), marks);
    }
}

}  // namespace game::ranks
