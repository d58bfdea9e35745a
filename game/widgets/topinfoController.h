#pragma once
// The info banner: slides down from above the screen (local y 2000 -> 1000 in 1 s, in-sine),
// stays `delay` seconds, slides back up (1 s, default easing) and destroys itself, 1 + delay
// + 1 s after show. showPersistent slides it down and leaves it there until back() or end().
// Its button reports to the callback and does not close the banner.
//
//   auto* b = game::createBanner(this->object(), true);   // Templates.h
//   b->setHeader("Great!", 70);
//   b->setMessage("Target Word +10", 56);
//   b->show(2);
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Animation.h"

namespace engine::ui {
class Text;
}

namespace game {

class topinfoController : public engine::Component {
  public:
    using onClick = std::function<void()>;

    // Local position of the banner while it is hidden above the screen, and shown.
    static constexpr float kHiddenY = 2000.0f;
    static constexpr float kShownY = 1000.0f;

    // Holder of the message label.
    engine::Ref<engine::Object> t;
    // Holder of the header label; empty for a banner without header.
    engine::Ref<engine::Object> h;
    // Label of the banner's button.
    engine::Ref<engine::ui::Text> btnText;
    // The message and header labels, looked up on t and h when a text is set.
    engine::Ref<engine::ui::Text> txtObj, headerObj;
    // Seconds the banner stays down.
    std::int32_t delay = 2;
    onClick onBtnClickDelegate;

    void show(std::int32_t delay);
    void showPersistent();
    // Waits `delay` seconds, slides up, then end().
    void back();
    // Destroys the banner object.
    void end();
    void setMessage(const std::string& msg1, std::int32_t fontSize);
    void setHeader(const std::string& header, std::int32_t fontSize);
    void setDelegate(onClick clickDelegate) { onBtnClickDelegate = std::move(clickDelegate); }
    // Click sound, then the callback. The banner stays.
    void buttonClicked();
    void setButtonName(const std::string& btnName);
    // Shows the banner's button (the templates keep it hidden) with this label and callback.
    void showButton(const std::string& btnName, onClick clickDelegate);

    void start() override;

  private:
    void moveTo(float y, double seconds, bool inSine, double wait, std::function<void()> done);
    engine::tween::TweenHandle move_;
};

}  // namespace game
