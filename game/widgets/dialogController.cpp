/*
 * Fills a dialog window, takes one choice from it and removes it. On start the shared texts go
 * into the labels, one numbered button is made per name, and the opening tween begins. A choice
 * comes back through buttonClicked, which locks the dialog and shrinks the window; when that tween
 * ends, notifyAndClose runs the callback and destroys the parent object. Separately, update
 * watches the owner, if one was set, and removes the dialog without a callback once that owner is
 * gone or inactive.
 */
#include "game/widgets/dialogController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/widgets/DialogButtonScript.h"
#include "game/widgets/SoundManager.h"

namespace game {

namespace {

// The label on the direct child `name`, or null.
engine::ui::Text* childLabel(const engine::Object& window, std::string_view name) {
    engine::Object* c = window.findChild(name);
    return c ? c->getComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

void dialogController::setText(const std::string& txt1, const std::string& txt2,
                               const std::string& txt3) {
    engine::Object& w = object();
    // Without "Text" nothing is applied, not even to "Text2" and "Text3".
    if (!w.findChild("Text")) {
        engine::log::error("dialogController: window \"" + w.name() + "\" has no child \"Text\"");
        return;
    }
    // The text members are references to the parameters, so the table must not outlive this call.
    const struct {
        const char* child;
        std::int32_t size;
        const std::string& text;
    } rows[] = {{"Text", fontsize1, txt1}, {"Text2", fontsize2, txt2}, {"Text3", fontsize3, txt3}};
    for (const auto& row : rows) {
        if (auto* label = childLabel(w, row.child)) {
            label->setFontSize(row.size);
            label->setText(row.text);
        }
    }
}

void dialogController::setFontSize(std::int32_t f1, std::int32_t f2, std::int32_t f3) {
    fontsize1 = f1;
    fontsize2 = f2;
    fontsize3 = f3;
}

void dialogController::start() {
    engine::log::info("dialog controller start");
    engine::Object& w = object();
    // Texts set earlier through setText give way to the shared texts here.
    if (w.findChild("Text")) setText(str, str2, str3);

    engine::Object* holder = w.findChild("buttonHolder");
    if (holder && !buttonNames.empty()) {
        for (std::size_t i = 0; i < buttonNames.size(); ++i) {
            const std::string label = buttonNames[i];
            engine::Object* b = buttonTemplate.instantiate(holder, false);
            if (!b) continue;  // the template wrote its error line
            b->setLocalScale({1, 1, 1});
            if (auto* s = b->getComponent<DialogButtonScript>()) {
                // The id is the position in buttonNames, not a count of buttons made: with three
                // names and a failed second one, the remaining buttons report 0 and 2.
                s->setID(static_cast<std::int32_t>(i));
                s->setText(label);
            } else {
                engine::log::error("dialogController: button template \"" + buttonTemplate.name() +
                                   "\" has no DialogButtonScript");
            }
            engine::log::info("Adding button " + label);
        }
    } else {
        engine::log::info("BTN HOLDER NULL");
    }

    open_ = engine::tween::scaleFrom(&w, 0.9f, 0.5).ease(engine::tween::Ease::OutBack).handle();
}

void dialogController::setOwner(engine::Object* o) {
    // An empty owner_ cannot tell "never had an owner" from "owner destroyed", so this flag
    // records the difference. Passing null ends the tie.
    owned_ = o != nullptr;
    owner_ = o ? o->ref() : engine::Ref<engine::Object>();
}

void dialogController::update() {
    if (!owned_) return;
    const engine::Object* o = owner_.get();
    if (o && o->activeInHierarchy()) return;
    // Cleared first, so a further update returns at the top instead of destroying again.
    owned_ = false;
    engine::log::info("dialog closed with its owner");
    engine::Object* root = object().parent();
    engine::destroy(root ? root : &object());
}

void dialogController::buttonClicked(std::int32_t id) {
    // One choice per dialog: a second click during the closing animation would report a
    // second index and run the caller's handler twice.
    if (closing_) return;
    closing_ = true;
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    // Both tweens drive the window's scale; a click within the first 0.5 s would otherwise leave
    // them working against each other.
    engine::tween::kill(open_);
    // The owner check may destroy the dialog before the tween ends; the handle then gives null and
    // the callback is skipped.
    auto self = refAs<dialogController>();
    engine::tween::scaleTo(&object(), 0.6f, 0.5)
        .ease(engine::tween::Ease::InBack)
        .onComplete([self, id] {
            if (auto* d = self.get()) d->notifyAndClose(id);
        });
}

void dialogController::notifyAndClose(std::int32_t id) {
    engine::log::info("Clicked button id " + std::to_string(id));
    if (onBtnClickDelegate) {
        auto cb = onBtnClickDelegate;  // the callback may replace the field
        cb(id);
    }
    engine::Object* root = object().parent();
    engine::destroy(root ? root : &object());
}

}  // namespace game
