/*
 * Keeps a grid cell's face, its letter label and its entry in Globals.CLBoardletters in step.
 * isRevealed guards both directions: once it is set, unreveal() cannot cover the cell and a second
 * reveal() sends no further star, as when two words share the cell.
 */
#include "game/classic/CLwordlistLetterScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/state/Globals.h"

namespace game {

void CLwordlistLetterScript::setText(const std::string& lt) {
    if (auto* label = tx.get()) label->setText(lt);
}

void CLwordlistLetterScript::showFace(std::size_t index) {
    auto* image = getComponent<engine::ui::Image>();
    if (image && index < stateSprites.size()) image->setSprite(stateSprites[index]);
}

void CLwordlistLetterScript::unreveal() {
    if (isRevealed) return;
    showFace(1);
    isRevealed = false;
    if (auto* label = tx.get()) label->object().setActive(false);
}

void CLwordlistLetterScript::reveal() {
    if (isRevealed) return;
    isRevealed = true;
    showFace(0);
    if (auto* label = tx.get()) label->object().setActive(true);
    if (starTemplate.valid()) {
        // The star is placed at the cell's position after creation, and its handle is kept so that
        // onTweenComplete() can destroy it.
        if (engine::Object* s = starTemplate.instantiate(&object(), false)) {
            star = s->ref();
            s->setPosition(object().position());
        }
    }
    auto& grid = Globals.CLBoardletters;
    // An id outside the grid is only logged; the cell itself stays uncovered.
    if (id >= 0 && static_cast<std::size_t>(id) < grid.size())
        grid[static_cast<std::size_t>(id)].status = Globals::CL_LETTER_STATUS::REVEALED;
    else
        engine::log::error("Grid cell " + std::to_string(id) + " is outside the level's grid");
}

void CLwordlistLetterScript::onTweenComplete() {
    if (auto* s = star.get()) engine::destroy(s);
}

}  // namespace game
