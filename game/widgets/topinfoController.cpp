/*
 * Runs an info banner that drops into view and removes itself. show() starts a chain in which each
 * step begins when the slide before it completes: slide down, back(), slide up, end(). Both
 * directions go through moveTo(), which holds the current slide in move_, so a later call cuts off
 * an earlier one. The setters look up labels below the holders t and h, and showButton() narrows
 * those texts beside the button.
 */
#include "game/widgets/topinfoController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/widgets/SoundManager.h"

namespace game {

namespace {

// The label on `holder` itself or below it.
engine::ui::Text* labelOn(engine::Object* holder) {
    return holder ? holder->getComponentInChildren<engine::ui::Text>(true) : nullptr;
}

}  // namespace

void topinfoController::start() {
    object().setLocalPosition({0, kHiddenY, 0});
}

// Starts the slide with its optional parts. A wait of 0 sets no delay, and an empty done leaves
// the slide without a follow-up. Killing the old slide also drops its pending wait, so back()
// called during a wait begins the wait anew.
void topinfoController::moveTo(float y, double seconds, bool inSine, double wait,
                               std::function<void()> done) {
    // Only one slide at a time: a new one replaces the one in progress.
    engine::tween::kill(move_);
    auto& tw = engine::tween::localMoveYTo(&object(), y, seconds);
    if (inSine) tw.ease(engine::tween::Ease::InSine);
    if (wait > 0) tw.delay(wait);
    if (done) tw.onComplete(std::move(done));
    move_ = tw.handle();
}

void topinfoController::show(std::int32_t seconds) {
    // Stored because back() reads it only after the slide down has completed.
    delay = seconds;
    object().setLocalPosition({0, kHiddenY, 0});
    object().setActive(true);
    // The slide's callback holds a Ref instead of this, so it does nothing if the banner is gone
    // by then.
    auto self = refAs<topinfoController>();
    moveTo(kShownY, 1.0, true, 0, [self] {
        if (auto* b = self.get()) b->back();
    });
}

void topinfoController::showPersistent() {
    object().setLocalPosition({0, kHiddenY, 0});
    object().setActive(true);
    // With no callback nothing leads on to back(). A later back() waits for whatever delay holds,
    // 2 unless it was changed.
    moveTo(kShownY, 1.0, false, 0, {});
}

void topinfoController::back() {
    auto self = refAs<topinfoController>();
    // A negative delay counts as 0, so the slide up starts at once.
    moveTo(kHiddenY, 1.0, false, std::max<std::int32_t>(delay, 0), [self] {
        if (auto* b = self.get()) b->end();
    });
}

void topinfoController::end() {
    engine::destroy(&object());
}

void topinfoController::setMessage(const std::string& msg1, std::int32_t fontSize) {
    // Without a label the message is dropped and txtObj keeps its former value.
    if (auto* label = labelOn(t.get())) {
        txtObj = label->refAs<engine::ui::Text>();
        label->setText(msg1);
        label->setFontSize(fontSize);
    }
}

void topinfoController::setHeader(const std::string& header, std::int32_t fontSize) {
    if (!h) return;
    if (auto* label = labelOn(h.get())) {
        headerObj = label->refAs<engine::ui::Text>();
        label->setText(header);
        label->setFontSize(fontSize);
    }
}

void topinfoController::setButtonName(const std::string& btnName) {
    if (auto* label = btnText.get())
        label->setText(btnName);
    else
        engine::log::error("topinfoController: no button label on \"" + object().name() + "\"");
}

void topinfoController::showButton(const std::string& btnName, onClick clickDelegate) {
    setButtonName(btnName);
    setDelegate(std::move(clickDelegate));
    engine::Object* label = btnText ? &btnText->object() : nullptr;
    // The label sits on the button's "Text" child; the button is its parent.
    engine::Object* button = label ? label->parent() : nullptr;
    // Without a separate button object there is nothing to show or make room for, but the callback
    // is already set.
    if (!button || button == &object()) return;
    button->setActive(true);
    // The texts make room for the button at the right end.
    const float room = engine::ui::rectTransformOf(*button).width() + 40;
    for (const auto& holder : {t, h}) {
        engine::Object* o = holder.get();
        if (!o) continue;
        engine::ui::Text* label = labelOn(o);
        // The holder and its label are both narrowed. If they are the same object the second entry
        // is null, so it is not narrowed twice.
        engine::Object* parts[] = {o, label && &label->object() != o ? &label->object() : nullptr};
        for (engine::Object* part : parts) {
            if (!part) continue;
            auto& rt = engine::ui::rectTransformOf(*part);
            // For a button 200 wide, room is 240: a text of 600 becomes 360, and one of 300 stops
            // at 100.
            rt.setWidth(std::max(rt.width() - room, 100.0f));
        }
        // Moving left by half the room, 120 in that example, keeps the left edge of a centred
        // holder in place when it lost the full 240.
        const engine::Vec3 p = o->localPosition();
        o->setLocalPosition({p.x - room / 2, p.y, p.z});
    }
}

void topinfoController::buttonClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (onBtnClickDelegate) {
        // Calls a copy, so the callback may replace onBtnClickDelegate or destroy the banner while
        // it runs.
        auto cb = onBtnClickDelegate;
        cb();
    }
}

}  // namespace game
