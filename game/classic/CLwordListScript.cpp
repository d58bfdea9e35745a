/*
 * Collects the tagged grid cells, orders them by id, and covers or uncovers them. The constructor
 * makes only empty handles, so cell() returns null until `letters` is filled, as draw() does. ROWS
 * and COLS in Globals set the size of the grid, and CLBoardletters gives each cell its letter and
 * status.
 */
#include "game/classic/CLwordListScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/classic/CLwordlistLetterScript.h"

namespace game {

std::size_t CLwordListScript::cellCount() {
    // The product is taken as long long so that large dimensions do not overflow int; a zero or
    // negative product gives an empty grid.
    const long long n = static_cast<long long>(Globals.ROWS) * Globals.COLS;
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

CLwordListScript::CLwordListScript() : letters(cellCount()) {}

CLwordlistLetterScript* CLwordListScript::cell(int idx) const {
    if (idx < 0 || static_cast<std::size_t>(idx) >= letters.size()) return nullptr;
    engine::Object* o = letters[static_cast<std::size_t>(idx)].get();
    return o ? o->getComponent<CLwordlistLetterScript>() : nullptr;
}

void CLwordListScript::sortLetters() {
    const std::size_t n = cellCount();
    std::vector<engine::Ref<engine::Object>> sorted(n);
    // Entries past the first n are not looked at and drop out of the list.
    const std::size_t scanned = std::min(n, letters.size());
    // Slot i receives the cell whose id is i, which lets cell() look up by plain index. An id that
    // no cell has leaves an empty handle, and of two cells with the same id the later one wins.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < scanned; ++k) {
            engine::Object* o = letters[k].get();
            if (!o) continue;
            auto* script = o->getComponent<CLwordlistLetterScript>();
            if (script && script->id >= 0 && static_cast<std::size_t>(script->id) == i)
                sorted[i] = o->ref();
        }
    }
    letters = std::move(sorted);
}

bool CLwordListScript::draw() {
    letters.clear();
    for (engine::Object* o : engine().findAllWithTag(kCellTag)) letters.push_back(o->ref());
    sortLetters();
    const auto& grid = Globals.CLBoardletters;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        CLwordlistLetterScript* c = cell(static_cast<int>(i));
        if (!c) continue;
        // After sorting, c->id equals i, so this stops at the first cell past the end of the
        // level's grid: 20 entries stop the drawing at cell 20.
        if (c->id < 0 || static_cast<std::size_t>(c->id) >= grid.size()) {
            engine::log::error("Classic grid has " + std::to_string(grid.size()) + " cells; cell " +
                               std::to_string(c->id) + " has no letter");
            return false;
        }
        const auto& entry = grid[static_cast<std::size_t>(c->id)];
        c->setText(entry.letter);
        if (entry.status == Globals::CL_LETTER_STATUS::DISABLED)
            c->object().setActive(false);
        else
            c->unreveal();
    }
    return true;
}

void CLwordListScript::reveal(std::vector<Globals::CLWORD>& words, int idx) {
    if (idx < 0 || static_cast<std::size_t>(idx) >= words.size()) {
        engine::log::error("No word " + std::to_string(idx) + " to reveal");
        return;
    }
    for (auto& entry : words[static_cast<std::size_t>(idx)].indexes) {
        // The flag is set before the lookup, so the word's data counts the letter as revealed even
        // when its cell is missing and only logged.
        entry.isRevealed = true;
        if (auto* c = cell(entry.idx))
            c->reveal();
        else
            engine::log::error("Word cell " + std::to_string(entry.idx) + " is not in the grid");
    }
}

bool CLwordListScript::revealFirst(const std::vector<Globals::CLINDEXSATUS>& indexes) {
    for (const auto& entry : indexes) {
        // The cell is asked rather than the entry's own flag, so a letter already opened through
        // another word that shares the cell is passed over.
        auto* c = cell(entry.idx);
        if (c && !c->isLetterRevealed()) {
            c->reveal();
            return true;
        }
    }
    return false;
}

}  // namespace game
