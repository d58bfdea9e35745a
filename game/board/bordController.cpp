/*
 * Turns the board by 60 degrees, restacks its letter cells for the new position and places arrows
 * between traced cells. rotate starts the animation and calls rotateLetters without waiting for
 * it, so Globals.boardPos advances before the turn is seen to finish. ShowArrow, rotateLetters and
 * clearArrows share the `arrows` references. ShowArrow reads the last two entries of guessIdx, so
 * a cell has to join the trace before it is called.
 */
#include "game/board/bordController.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/board/letterControllerScript.h"
#include "game/state/Globals.h"

namespace game {

void bordController::awake() {
    const float s = Globals.newxscale * 1.05f;
    object().setLocalScale({s, s, 1.05f});
}

void bordController::rotate() {
    const engine::Vec3 local = object().localEulerAngles(), world = object().eulerAngles();
    engine::log::info("Board rotation local " + std::to_string(local.z) + " world " +
                      std::to_string(world.z));
    const float z = engine::wrapDegrees(local.z);
    // The engine outlives every tween; the twist button is looked up when the turn ends.
    auto& e = engine();
    engine::tween::localRotateTo(&object(), {0, 0, z + 60.0f}, 0.5).onComplete([&e] {
        if (engine::Object* twist = e.findWithTag("tg_twist"))
            if (auto* b = twist->getComponent<engine::ui::Button>()) b->setInteractable(true);
    });
    rotateLetters();
}

void bordController::rotateLetters() {
    const auto cells = engine().findAllWithTag("tg_letter");
    for (engine::Object* o : cells)
        if (auto* c = o->getComponent<letterControllerScript>()) c->rotate({0, 0, 0});
    // Steps through 0 to 5, with 5 going back to 0. Adding 6 before the second remainder keeps the
    // index valid for a negative start: -3 gives -2, then 4.
    Globals.boardPos = ((Globals.boardPos + 1) % 6 + 6) % 6;
    const auto& order = Globals.letterPosition[static_cast<std::size_t>(Globals.boardPos)];
    // Each cell moves to the end in turn, so the siblings finish in the order of the list, its
    // last id on top.
    for (int cellId : order) {
        for (engine::Object* o : cells) {
            auto* c = o->getComponent<letterControllerScript>();
            if (c && c->id == cellId) {
                o->setAsLastSibling();
                break;
            }
        }
    }
    // The arrows of a trace in progress stay drawn over the restacked cells.
    for (auto& a : arrows)
        if (engine::Object* o = a.get()) o->setAsLastSibling();
}

void bordController::ShowArrow() {
    const auto& trace = letterControllerScript::guessIdx;
    if (trace.size() < 2) return;
    engine::Object* arrow = arrowTemplate.instantiate(&object(), false);
    if (!arrow) return;
    // Hidden until it is placed: a trace whose cell has gone shows no stray arrow.
    arrow->setActive(false);
    // Stored before the cells are checked, so clearArrows also destroys an arrow that stays
    // hidden.
    arrows.push_back(arrow->ref());
    arrow->setAsLastSibling();
    engine::Object* last = trace[trace.size() - 1].get();
    engine::Object* prev = trace[trace.size() - 2].get();
    if (!last || !prev) return;
    const engine::Vec3 a = prev->localPosition(), b = last->localPosition();
    arrow->setLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    // Angle from the previous cell to the newest, in degrees: a step of (10, 10) gives 45, and
    // (-10, 0) gives 180.
    const float angle =
        static_cast<float>(std::atan2(b.y - a.y, b.x - a.x) * 180.0 / 3.14159265358979323846);
    arrow->setLocalEulerAngles({0, 0, angle});
    arrow->setActive(true);
}

void bordController::clearArrows() {
    for (auto& a : arrows)
        if (engine::Object* o = a.get()) engine().destroy(o);
    arrows.clear();
}

}  // namespace game
