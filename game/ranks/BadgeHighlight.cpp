#include "game/ranks/BadgeHighlight.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace game::ranks {

void BadgeHighlight::onPointerDown(const engine::PointerEvent& /*e*/) {
    select();
}

void BadgeHighlight::select() {
    engine::Object& badge = object();
    engine::Object* row = badge.parent();
    // The ring starts hidden, which Engine::find skips.
    engine::Object* ring = nullptr;
    for (const auto& root : engine().roots())
        if (!ring && !root->isDestroyed()) ring = root->findInChildren(kRingName);
    if (!ring || !row) return;
    ring->setParent(row, false);
    ring->setLocalPosition(badge.localPosition());
    ring->setAsFirstSibling();  // under the row's badges and captions
    ring->setActive(true);
}

}  // namespace game::ranks
