/*
 * Runs a dialog that asks for a line of text and returns it with the index of the pressed button.
 * On start it makes the buttons, focuses the field, notes the warning label's resting scale and
 * opens the window. buttonClicked either rejects a short entry by pulsing the warning, leaving the
 * dialog open, or locks it and starts the closing tween. When that tween ends, notifyAndClose
 * passes index and text to the callback and destroys the window.
 */
#include "game/widgets/inputDialogController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/state/Text.h"
#include "game/widgets/dialogButtonInputScript.h"

namespace game {

std::string inputDialogController::inputText() const {
    auto* field = inp.get();
    return field ? field->text() : std::string();
}

void inputDialogController::start() {
    engine::Object* holder = btnHolder.get();
    if (holder && !buttonNames.empty()) {
        for (std::size_t i = 0; i < buttonNames.size(); ++i) {
            const std::string label = buttonNames[i];
            engine::Object* b = buttonTemplate.instantiate(holder, false);
            if (!b) continue;  // the template wrote its error line
            b->setAsLastSibling();
            if (auto* s = b->getComponent<dialogButtonInputScript>()) {
                // The order of buttonNames matters: the second name gets id 1, the one button that
                // skips the length check.
                s->setID(static_cast<std::int32_t>(i));
                s->setText(label);
            } else {
                engine::log::error("inputDialogController: button template \"" +
                                   buttonTemplate.name() + "\" has no dialogButtonInputScript");
            }
            engine::log::info("Adding button " + label);
        }
    } else {
        engine::log::info("BTN HOLDER NULL");
    }
    // The field takes the keyboard at once: the player opened the dialog to type a name.
    if (auto* field = inp.get()) field->activateInputField();
    // Taken before any pulse, while the label still has its resting size.
    if (auto* w = warning.get()) {
        warningScale_ = w->object().localScale();
        warningScaleKnown_ = true;
    }
    open_ =
        engine::tween::scaleFrom(&object(), 0.9f, 0.5).ease(engine::tween::Ease::OutBack).handle();
}

void inputDialogController::pulseWarning() {
    auto* w = warning.get();
    if (!w) return;
    engine::Object& o = w->object();
    // A pulse that still runs is stopped and its scale put back first, so that quick
    // repeated presses never leave the label at a pulsed size.
    if (!warningScaleKnown_) {
        // Covers a label that was not yet bound when start ran.
        warningScale_ = o.localScale();
        warningScaleKnown_ = true;
    }
    // Stop the old pulse before restoring the scale, or it could overwrite the restored value; the
    // new pulse ends at the scale found here.
    engine::tween::kill(pulse_);
    o.setLocalScale(warningScale_);
    pulse_ = engine::tween::scaleFrom(&o, 1.2f, 1.0).handle();
}

void inputDialogController::buttonClicked(std::int32_t id) {
    if (closing_) return;  // one choice per dialog
    // "Al" has length 2 and is refused for id 0, while id 1 passes even with an empty field.
    if (id != 1 && text::utf16Length(inputText()) < kMinCharacters) {
        pulseWarning();
        return;
    }
    closing_ = true;
    engine::tween::kill(open_);
    auto self = refAs<inputDialogController>();
    engine::tween::scaleTo(&object(), 0.6f, 0.5)
        .ease(engine::tween::Ease::InBack)
        .onComplete([self, id] {
            if (auto* d = self.get()) d->notifyAndClose(id, d->inputText());
        });
}

void inputDialogController::notifyAndClose(std::int32_t id, const std::string& text) {
    engine::log::info("Clicked button id " + std::to_string(id));
    if (onBtnClickDelegate) {
        // Calling a copy keeps the running function alive if the callback replaces the field.
        auto cb = onBtnClickDelegate;
        cb(id, text);
    }
    engine::destroy(&object());
}

}  // namespace game
