#include "game/start/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace game {

void BackKey::update() {
    if (!engine().input().keyDown(engine::Key::Escape)) return;
    // A control that is hidden or switched off does nothing, by key as by touch.
    if (auto* c = control.get(); c && c->object().activeInHierarchy()) c->click();
}

void bindBackKey(engine::ui::Button* control) {
    if (!control) return;
    control->object().addComponent<BackKey>()->control = control->refAs<engine::ui::Button>();
}

}  // namespace game
