/*
 * Compares a new frame's draw items with a record of the last frame kept, so a renderer can skip
 * drawing or redraw only one area. keep() stores a Look for each item, and same() and
 * changedArea() test new items against those Looks by their place in the list, so order counts as
 * well as content. Transforms are compared multiplied out to screen pixels, which also catches a
 * move that comes from the canvas mapping.
 */
#include "engine/render/ShownFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace engine::render {

namespace {

// The right-hand matrix applies first: from the item's own space to the canvas, then to the
// screen.
Affine2 toScreenOf(const ui::DrawItem& item) {
    return item.node.mapping.canvasToScreenMatrix() * item.node.toCanvas;
}

// The smallest rectangle holding both (an empty one adds nothing).
ui::Rect unite(const ui::Rect& a, const ui::Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return ui::Rect::fromMinMax({std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin())},
                                {std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax())});
}

}  // namespace

ui::Rect screenBoundsOf(const ui::DrawItem& item) {
    const Affine2 m = toScreenOf(item);
    const ui::Rect r = item.caret ? unite(item.rect, *item.caret) : item.rect;
    // All four corners are mapped because under a turn or mirror any of them can be the outermost.
    const Vec2 corners[4] = {m.apply({r.xMin(), r.yMin()}), m.apply({r.xMax(), r.yMin()}),
                             m.apply({r.xMin(), r.yMax()}), m.apply({r.xMax(), r.yMax()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Rounds outward, then adds the pixel: 10.3 to 20.2 becomes 9 to 22.
    const ui::Rect grown = ui::Rect::fromMinMax({std::floor(lo.x) - 1, std::floor(lo.y) - 1},
                                                {std::ceil(hi.x) + 1, std::ceil(hi.y) + 1});
    return grown.intersect(item.node.clip);
}

bool ShownFrame::Look::shows(const ui::DrawItem& item) const {
    const void* g = item.image ? static_cast<const void*>(item.image) : item.text;
    if (g != graphic || !(item.node.clip == clip) || !(item.rect == rect) ||
        !(item.color == color) || item.caret != caret || item.extent.block != block)
        return false;
    const Affine2 m = toScreenOf(item);
    // Compared exactly: the slightest difference costs a redraw but cannot leave an old picture
    // standing.
    if (m.a != toScreen.a || m.b != toScreen.b || m.c != toScreen.c || m.d != toScreen.d ||
        m.tx != toScreen.tx || m.ty != toScreen.ty)
        return false;
    // The same Image object can change its sprite or fill, so an equal pointer alone proves
    // nothing.
    const ui::Image* img = item.image;
    return !img ||
           (static_cast<int>(img->fillMethod()) == fillMethod &&
            static_cast<int>(img->fillOrigin()) == fillOrigin && img->fillAmount() == fillAmount &&
            img->fillClockwise() == fillClockwise && img->sprite().sameLook(sprite));
}

// Has to fill every field that shows() compares. bounds is not compared: it remembers where the
// item was, for changedArea().
ShownFrame::Look ShownFrame::lookOf(const ui::DrawItem& item) {
    Look l;
    l.graphic = item.image ? static_cast<const void*>(item.image) : item.text;
    l.toScreen = toScreenOf(item);
    l.clip = item.node.clip;
    l.rect = item.rect;
    l.bounds = screenBoundsOf(item);
    l.color = item.color;
    l.caret = item.caret;
    l.block = item.extent.block;
    if (const ui::Image* img = item.image) {
        l.sprite = img->sprite();
        l.fillMethod = static_cast<int>(img->fillMethod());
        l.fillOrigin = static_cast<int>(img->fillOrigin());
        l.fillAmount = img->fillAmount();
        l.fillClockwise = img->fillClockwise();
    }
    return l;
}

bool ShownFrame::sameOutput(int width, int height, const ui::Color& clear) const {
    return !shown_.empty() && width == width_ && height == height_ && clear == clear_;
}

bool ShownFrame::same(const std::vector<ui::DrawItem>& items, int width, int height,
                      const ui::Color& clear) const {
    if (!sameOutput(width, height, clear) || items.size() + 1 != shown_.size()) return false;
    // shown_ ends with a sentinel, so an empty scene drawn once also counts as shown.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!shown_[i].shows(items[i])) return false;
    return true;
}

std::optional<ui::Rect> ShownFrame::changedArea(const std::vector<ui::DrawItem>& items, int width,
                                                int height, const ui::Color& clear) const {
    if (!sameOutput(width, height, clear)) return std::nullopt;
    // sameOutput() has ruled out an empty shown_, so taking off the sentinel cannot wrap below
    // zero.
    const std::size_t before = shown_.size() - 1, now = items.size();
    ui::Rect area;
    if (before == now) {
        // The same number of items: each one that changed, where it was and where it is.
        for (std::size_t i = 0; i < now; ++i)
            if (!shown_[i].shows(items[i]))
                area = unite(area, unite(shown_[i].bounds, screenBoundsOf(items[i])));
        return area;
    }
    // Items came or went: the run between the unchanged start and the unchanged end.
    std::size_t head = 0;
    while (head < before && head < now && shown_[head].shows(items[head])) ++head;
    // The tail may use only what the head left, so no item counts twice: kept A A, now A gives
    // head 1, tail 0.
    std::size_t tail = 0;
    while (tail < before - head && tail < now - head &&
           shown_[before - 1 - tail].shows(items[now - 1 - tail]))
        ++tail;
    // Kept A B C, now A C gives head 1 and tail 1, so only B's old bounds are added.
    for (std::size_t i = head; i < before - tail; ++i) area = unite(area, shown_[i].bounds);
    for (std::size_t i = head; i < now - tail; ++i) area = unite(area, screenBoundsOf(items[i]));
    return area;
}

void ShownFrame::keep(const std::vector<ui::DrawItem>& items, int width, int height,
                      const ui::Color& clear) {
    shown_.clear();
    shown_.reserve(items.size() + 1);
    for (const ui::DrawItem& item : items) shown_.push_back(lookOf(item));
    // The sentinel: the size tests count it, but no item is compared with it.
    shown_.emplace_back();
    width_ = width;
    height_ = height;
    clear_ = clear;
}

}  // namespace engine::render
