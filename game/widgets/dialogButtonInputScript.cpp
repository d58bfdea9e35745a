#include "game/widgets/dialogButtonInputScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/widgets/inputDialogController.h"

namespace game {

void dialogButtonInputScript::setText(std::string t) {
    text = std::move(t);
    if (engine::Object* c = object().findChild("Text"))
        if (auto* label = c->getComponent<engine::ui::Text>()) label->setText(text);
}

void dialogButtonInputScript::onClick() {
    engine::Object* holder = object().parent();
    engine::Object* window = holder ? holder->parent() : nullptr;
    if (!window) return;
    if (auto* d = window->getComponent<inputDialogController>()) d->buttonClicked(id);
}

void dialogButtonInputScript::start() {
    auto* b = getComponent<engine::ui::Button>();
    if (!b) {
        engine::log::error("dialogButtonInputScript: \"" + object().name() + "\" has no Button");
        return;
    }
    auto self = refAs<dialogButtonInputScript>();
    b->onClick().addListener([self] {
        if (auto* s = self.get()) s->onClick();
    });
}

}  // namespace game
