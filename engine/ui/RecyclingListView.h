#pragma once
// A vertical scrolling list that keeps only the rows it shows.
//
// The component sits on the viewport object: a layout rectangle whose RectMask (added by the
// list) clips the rows, and whose graphic (the scene gives it one, a panel or a transparent
// image) catches presses between rows. The list creates a child "Content" that it moves to
// scroll; rows are children of Content, one every `rowHeight + spacing` units from the top.
//
// Rows come from a ListFiller. Only the rows inside the viewport plus `margin` rows above and
// below are live; a row that leaves that band is hidden and kept in a pool of its item type,
// and the next position of the same type that comes into view is filled into it. A frame's
// work is therefore bounded by the rows in view, whatever the number of items.
//
// Input, read from the frame's pointer events after the event system has run:
//   drag   a press whose topmost hit lies inside the list scrolls the content with the
//          pointer once it has moved `dragThreshold` units; the release keeps the drag's
//          speed as momentum, which decays (`decelerationRate` of the speed is left after
//          one second) and stops at the ends, so the list settles.
//   wheel  a wheel turned over the list scrolls by `wheelStep` units a notch.
// Something drawn over the list (a banner, a dialog) takes the press, so the list does not
// scroll under it. A press that turns into a drag does not click the button of the row it
// started on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"

namespace engine {
class ListFiller;
}

namespace engine::ui {

class Button;

class RecyclingListView : public Component {
  public:
    // Layout of the rows, in canvas units.
    float rowHeight = 120;
    float spacing = 12;
    // Rows kept live above and below the viewport.
    int margin = 2;
    float dragThreshold = 20;
    float wheelStep = 150;
    float decelerationRate = 0.135f;

    // The filler asked for rows. It must outlive the list or be cleared (null) first. Setting
    // it reloads the list.
    void setFiller(ListFiller* filler);
    ListFiller* filler() const { return filler_; }

    // Asks the filler again for the number of items and refills every live row; the scroll
    // position is kept where it still fits. Rows past the new end are pooled.
    void reload();

    // Scroll position: 0 shows the first row at the top; maxScroll() shows the last row at
    // the bottom. Setting it stops the momentum.
    float scrollPosition() const { return scroll_; }
    void setScrollPosition(float position);
    float maxScroll() const;
    // Current momentum in units per second (positive scrolls towards the end).
    float velocity() const { return velocity_; }
    // Starts scrolling with `unitsPerSecond` of momentum, as a released drag does.
    void fling(float unitsPerSecond);
    bool isDragging() const { return dragging_; }

    int itemCount() const { return count_; }
    // The live row showing `position`, or null when it is not live.
    Object* rowAt(int position) const;
    // Positions of the live rows, in ascending order.
    std::vector<int> livePositions() const;
    // Row objects the list holds (live and pooled).
    int rowObjectCount() const;
    int liveRowCount() const { return static_cast<int>(live_.size()); }
    // The viewport's height in canvas units.
    float viewportHeight() const;
    Object* content() const { return content_.get(); }

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    struct Row {
        int position = 0;
        int type = 0;
        Ref<Object> object;
    };

    void ensureContent();
    float pitch() const { return rowHeight + spacing; }
    void clampScroll();
    // Brings the live rows in line with the scroll position; `refill` refills the rows that
    // stay live too.
    void layout(bool refill);
    void place(const Row& row) const;
    Object* takeFromPool(int type);
    void pool(Row row);
    void handleInput();
    // Whether the topmost hit at `screen` lies in the list; `button` receives the first
    // button up from the hit inside the list, if any.
    bool hitsList(Vec2 screen, Button** button = nullptr);
    void holdOffClick();
    void restoreClick();
    float toUnits(float pixels) const;
    void momentum(float dt);

    // The filler, or null once a filler that is a component has been destroyed.
    ListFiller* liveFiller() const;

    ListFiller* filler_ = nullptr;
    bool fillerIsComponent_ = false;
    Ref<Component> fillerLife_;
    Ref<Object> content_;
    std::vector<Row> live_;  // sorted by position
    std::vector<Row> pool_;
    int count_ = 0;
    float scroll_ = 0;
    float laidOutAt_ = -1;
    float velocity_ = 0;

    bool pressed_ = false, dragging_ = false;
    int pointerId_ = -1;
    float pressY_ = 0, pressScroll_ = 0, lastY_ = 0;
    double lastTime_ = 0;
    float dragVelocity_ = 0;
    Ref<Component> pressedButton_, heldOff_;
};

}  // namespace engine::ui
