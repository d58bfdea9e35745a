/*
 * Scrolls a list of any length with few row objects, which a filler fills and a pool lends out
 * again. Setting a filler or reloading takes the item count, clamps the scroll and lays the rows
 * out at once. Each update then reads the input, applies momentum and lays out again only if the
 * scroll has moved since the last layout. Input and momentum thus change just the scroll offset
 * and speed, while layout moves Content and swaps rows, relying on the live rows being sorted by
 * position.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListFiller.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

namespace {
// Below this speed (units per second) momentum has settled.
constexpr float kRestSpeed = 8.0f;
}  // namespace

void RecyclingListView::awake() {
    if (!object().getComponent<RectMask>()) object().addComponent<RectMask>();
    ensureContent();
}

// Called from awake and also from reload, so a filler may be set before awake has run. Content
// gets no height of its own: the scroll range comes from the item count.
void RecyclingListView::ensureContent() {
    if (content_) return;
    Object* c = engine().createObject("Content", &object());
    RectTransform& rt = rectTransformOf(*c);
    rt.setSizeDelta({rectTransformOf(object()).width(), 0});
    content_ = c->ref();
}

// Forgets the press, so its late release is ignored, and switches a held-off button back on, which
// would otherwise stay dead.
void RecyclingListView::onDisable() {
    pressed_ = dragging_ = false;
    pressedButton_.reset();
    restoreClick();
}

void RecyclingListView::onDestroy() {
    restoreClick();
    filler_ = nullptr;
    fillerLife_.reset();
}

// An empty handle alone can't tell a destroyed filler from one that never was a component, so the
// flag separates the two. The lifetime of a filler that is no component stays the caller's duty.
ListFiller* RecyclingListView::liveFiller() const {
    if (fillerIsComponent_ && !fillerLife_) return nullptr;
    return filler_;
}

void RecyclingListView::setFiller(ListFiller* filler) {
    filler_ = filler;
    auto* component = dynamic_cast<Component*>(filler);
    fillerIsComponent_ = component != nullptr;
    fillerLife_ = component ? component->ref() : Ref<Component>();
    reload();
}

float RecyclingListView::viewportHeight() const {
    return rectTransformOf(object()).height();
}

// The last row has no spacing below it, so one gap comes off: 10 items at a pitch of 132 take 10 *
// 132 - 12 = 1308 units, and a viewport of 1000 leaves 308 to scroll.
float RecyclingListView::maxScroll() const {
    const float total = count_ > 0 ? count_ * pitch() - spacing : 0;
    return std::max(0.0f, total - viewportHeight());
}

void RecyclingListView::clampScroll() {
    const float clamped = std::clamp(scroll_, 0.0f, maxScroll());
    if (clamped != scroll_) velocity_ = 0;
    scroll_ = clamped;
}

void RecyclingListView::setScrollPosition(float position) {
    velocity_ = 0;
    // A NaN would pass straight through std::clamp, as its comparisons are false, and reach the
    // conversion to row numbers. The rows follow in the next update.
    scroll_ = std::isfinite(position) ? position : 0.0f;
    clampScroll();
}

void RecyclingListView::fling(float unitsPerSecond) {
    velocity_ = std::isfinite(unitsPerSecond) ? unitsPerSecond : 0.0f;
}

void RecyclingListView::reload() {
    ensureContent();
    ListFiller* f = liveFiller();
    // The count comes before the clamp, since the scroll range depends on it, and the clamp before
    // the layout, which picks the rows from the scroll.
    count_ = f ? std::max(0, f->GetItemCount()) : 0;
    clampScroll();
    layout(true);
}

Object* RecyclingListView::rowAt(int position) const {
    for (const Row& r : live_)
        if (r.position == position) return r.object.get();
    return nullptr;
}

std::vector<int> RecyclingListView::livePositions() const {
    std::vector<int> out;
    out.reserve(live_.size());
    for (const Row& r : live_) out.push_back(r.position);
    return out;
}

int RecyclingListView::rowObjectCount() const {
    int n = 0;
    for (const Row& r : live_) n += r.object ? 1 : 0;
    for (const Row& r : pool_) n += r.object ? 1 : 0;
    return n;
}

void RecyclingListView::pool(Row row) {
    if (Object* o = row.object.get()) {
        o->setActive(false);
        pool_.push_back(std::move(row));
    }
}

// Searches from the back, so the row pooled last is used first. A matching entry whose object has
// gone is erased too and the search goes on; counting down keeps the index valid after the erase.
Object* RecyclingListView::takeFromPool(int type) {
    for (std::size_t i = pool_.size(); i-- > 0;) {
        if (pool_[i].type != type) continue;
        Object* o = pool_[i].object.get();
        pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
        if (o) return o;
    }
    return nullptr;
}

void RecyclingListView::place(const Row& row) const {
    // Half a row height leads to the row's middle: with the default sizes, position 2 lands at -(2
    // * 132 + 60) = -324.
    if (Object* o = row.object.get())
        o->setLocalPosition({0, -(row.position * pitch() + rowHeight / 2), 0});
}

void RecyclingListView::layout(bool refill) {
    Object* content = content_.get();
    if (!content) return;
    const float height = viewportHeight();
    // The content's top edge sits on the viewport's top edge, raised by the scroll.
    content->setLocalPosition({0, height / 2 + scroll_, 0});
    laidOutAt_ = scroll_;

    ListFiller* f = liveFiller();
    int first = 0, last = -1;
    if (f && count_ > 0) {
        // With a pitch of 132, a height of 1200 and a scroll of 1000, positions floor(7.58) = 7 to
        // floor(16.67) = 16 are in view, and a margin of 2 widens them to 5..18. Without a filler
        // or items the band stays 0..-1, which holds no row, so f is not dereferenced below.
        first = std::max(0, static_cast<int>(std::floor(scroll_ / pitch())) - margin);
        last = std::min(count_ - 1,
                        static_cast<int>(std::floor((scroll_ + height) / pitch())) + margin);
    }

    // Rows that left the band, or whose object went away, are taken out first so that their
    // objects can serve the positions coming in.
    std::vector<Row> keep;
    keep.reserve(live_.size());
    for (Row& r : live_) {
        const bool inBand = r.position >= first && r.position <= last && r.object;
        if (inBand && (!refill || f->GetItemType(r.position) == r.type))
            keep.push_back(std::move(r));
        else
            pool(std::move(r));
    }
    live_.clear();

    std::size_t k = 0;
    for (int position = first; position <= last; ++position) {
        // The kept rows are ascending and inside the band, so one index moving along with the
        // position meets each of them, and the live rows are rebuilt in sorted order.
        Row* existing = k < keep.size() && keep[k].position == position ? &keep[k++] : nullptr;
        if (existing && !refill) {
            live_.push_back(std::move(*existing));
            continue;
        }
        const int type = existing ? existing->type : f->GetItemType(position);
        Object* offered = existing ? existing->object.get() : takeFromPool(type);
        Object* row = f->GetListItem(position, type, offered);
        // The filler may return another object than the one offered, or none; the offered one then
        // goes back to the pool for later use.
        if (offered && row != offered) pool({position, type, offered->ref()});
        if (!row) {
            log::error("List filler gave no row for position " + std::to_string(position));
            continue;
        }
        if (row->parent() != content) row->setParent(content, false);
        row->setActive(true);
        live_.push_back({position, type, row->ref()});
        place(live_.back());
    }
}

float RecyclingListView::toUnits(float pixels) const {
    const float scale = mappingOf(object()).scale;
    return scale > 0 ? pixels / scale : pixels;
}

bool RecyclingListView::hitsList(Vec2 screen, Button** button) {
    auto* events = engine().findService<EventSystem>();
    if (!events || !events->enabled()) return false;
    Graphic* hit = events->raycast(screen);
    if (!hit) return false;
    Object& o = hit->object();
    if (&o != &object() && !o.isChildOf(&object())) return false;
    if (button) {
        *button = nullptr;
        for (Object* up = &o; up && up != &object(); up = up->parent())
            if (auto* b = up->getComponent<Button>()) {
                *button = b;
                break;
            }
    }
    return true;
}

void RecyclingListView::holdOffClick() {
    // The event system clicks a button when the pointer goes up on the button it went down
    // on, and a row moves along with the drag: the pressed row's button is switched off
    // until the release has been handled, so a drag never reads as a tap on a row.
    auto* b = dynamic_cast<Button*>(pressedButton_.get());
    // A button that is already off is not recorded, so restoreClick won't switch on one disabled
    // for another reason.
    if (!b || !b->interactable()) return;
    b->setInteractable(false);
    heldOff_ = pressedButton_;
}

void RecyclingListView::restoreClick() {
    if (auto* b = dynamic_cast<Button*>(heldOff_.get())) b->setInteractable(true);
    heldOff_.reset();
}

void RecyclingListView::handleInput() {
    const float before = scroll_;
    for (const InputEvent& e : engine().input().frameEvents()) {
        const bool primary = e.pointerId >= 0 || e.button == 0;
        switch (e.type) {
            case InputEvent::Type::PointerDown: {
                Button* button = nullptr;
                if (!pressed_ && primary && hitsList(e.position, &button)) {
                    pressed_ = true;
                    pressedButton_ = button ? button->ref() : Ref<Component>();
                    dragging_ = false;
                    pointerId_ = e.pointerId;
                    pressY_ = e.position.y;
                    pressScroll_ = scroll_;
                    velocity_ = dragVelocity_ = 0;  // a touch stops the momentum
                }
                break;
            }
            case InputEvent::Type::PointerMove:
                if (pressed_ && e.pointerId == pointerId_) {
                    const float moved = toUnits(e.position.y - pressY_);
                    if (!dragging_ && std::fabs(moved) >= dragThreshold) {
                        // Scrolling starts here, so the threshold does not make the list jump.
                        dragging_ = true;
                        // With a threshold of 20, a first move of 25 units only starts the drag;
                        // 10 more upwards then scroll by 10.
                        holdOffClick();
                        pressY_ = e.position.y;
                        pressScroll_ = scroll_;
                    } else if (dragging_) {
                        // The pointer moving up brings later rows into view.
                        scroll_ = pressScroll_ - moved;
                        clampScroll();
                    }
                }
                break;
            case InputEvent::Type::PointerUp:
                if (pressed_ && e.pointerId == pointerId_ && primary) {
                    // This speed was smoothed up to the previous frame, as the smoothing runs
                    // after the event loop.
                    if (dragging_) velocity_ = dragVelocity_;
                    pressed_ = dragging_ = false;
                    pressedButton_.reset();
                    restoreClick();
                }
                break;
            case InputEvent::Type::Wheel:
                if (e.wheel.y != 0 && hitsList(e.position)) {
                    velocity_ = 0;
                    scroll_ -= e.wheel.y * wheelStep;
                    clampScroll();
                }
                break;
            default:
                break;
        }
    }
    if (dragging_) {
        // The drag's speed, smoothed over the last frames; a pointer held still lets it fade.
        const double dt = engine().deltaTime();
        const float now = dt > 0 ? static_cast<float>((scroll_ - before) / dt) : 0.0f;
        dragVelocity_ = 0.5f * dragVelocity_ + 0.5f * now;
    }
}

void RecyclingListView::momentum(float dt) {
    if (dragging_ || velocity_ == 0 || dt <= 0) return;
    scroll_ += velocity_ * dt;
    // The power of the frame time makes the decay independent of the frame rate: a fling of 1000
    // has 135 left after one second and falls below the rest speed after about 2.4 seconds.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < kRestSpeed) velocity_ = 0;
    clampScroll();
}

void RecyclingListView::update() {
    handleInput();
    momentum(static_cast<float>(engine().deltaTime()));
    // The last laid-out scroll starts at -1, which no clamped scroll equals, so a list not yet
    // laid out gets its layout here.
    if (scroll_ != laidOutAt_) layout(false);
}

}  // namespace engine::ui
