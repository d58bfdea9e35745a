#include "game/widgets/DialogButtonScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/widgets/dialogController.h"

namespace game {

void DialogButtonScript::setText(std::string t) {
    text = std::move(t);
    if (engine::Object* c = object().findChild("Text"))
        if (auto* label = c->getComponent<engine::ui::Text>()) label->setText(text);
}

void DialogButtonScript::onClick() {
    engine::Object* holder = object().parent();
    engine::Object* window = holder ? holder->parent() : nullptr;
    if (!window) return;
    if (auto* d = window->getComponent<dialogController>()) d->buttonClicked(id);
}

void DialogButtonScript::start() {
    auto* b = getComponent<engine::ui::Button>();
    if (!b) {
        engine::log::error("DialogButtonScript: \"" + object().name() + "\" has no Button");
        return;
    }
    b->onClick().removeAllListeners();
    auto self = refAs<DialogButtonScript>();
    b->onClick().addListener([self] {
        if (auto* s = self.get()) s->onClick();
    });
}

}  // namespace game
