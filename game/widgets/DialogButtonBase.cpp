/*
 * Handles the label text and click binding that dialog buttons share.
 */
#include "game/widgets/DialogButtonBase.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void DialogButtonBase::setText(std::string t) {
    text = std::move(t);
    if (engine::Object* c = object().findChild("Text"))
        if (auto* label = c->getComponent<engine::ui::Text>()) label->setText(text);
}

void DialogButtonBase::bindClick(bool replaceListeners, std::string_view who) {
    auto* b = getComponent<engine::ui::Button>();
    if (!b) {
        engine::log::error(std::string(who) + ": \"" + object().name() + "\" has no Button");
        return;
    }
    // Removal must precede the binding below, or it would take the new listener away too.
    if (replaceListeners) b->onClick().removeAllListeners();
    // onClick is virtual, so this base class pointer still reaches the derived button's version.
    engine::ui::bindClick(*b, *this, &DialogButtonBase::onClick);
}

}  // namespace game
