/*
 * Builds the rows of the last classic level from the shared word lists and paints them into list
 * items. levelRows() reads Globals into a fresh vector, while GetListItem reads only rows_, so a
 * change in Globals shows once new rows are built and handed to setRows(). Each item is filled
 * through its named children, and its button carries its own copy of the word.
 */
#include "game/classic/LevelWordsFiller.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/lookup/DefinitionCard.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"
#include "game/widgets/SoundManager.h"

namespace game {
namespace {

namespace ui = engine::ui;

bool holds(const std::vector<Globals::CLWORD>& list, const std::string& word) {
    return std::any_of(list.begin(), list.end(), [&](const auto& w) { return w.word == word; });
}

}  // namespace

std::vector<LevelWordsFiller::Row> LevelWordsFiller::levelRows() {
    std::vector<Row> rows;
    for (const auto& w : Globals.classic_words) {
        if (w.word.empty()) continue;
        Row r{w.word, Kind::Bonus, w.found};
        // Target is tested first, so a word in both lists shows as a target; a word in neither
        // stays Bonus.
        if (holds(Globals.classic_targetwords, w.word))
            r.kind = Kind::Target;
        else if (holds(Globals.classic_rarewords, w.word))
            r.kind = Kind::Rare;
        const bool repeat =
            std::any_of(rows.begin(), rows.end(), [&](const Row& o) { return o.word == r.word; });
        // The first entry of a repeated word is the one kept, along with its found flag.
        if (!repeat) rows.push_back(std::move(r));
    }
    // The words are distinct by now, so the order is fully determined: CAT, HOUSE, ACT become
    // HOUSE, ACT, CAT.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const auto la = text::utf16Length(a.word), lb = text::utf16Length(b.word);
        return la != lb ? la > lb : a.word < b.word;
    });
    return rows;
}

const char* LevelWordsFiller::kindName(Kind kind) {
    switch (kind) {
        case Kind::Target:
            return "target";
        case Kind::Rare:
            return "rare";
        case Kind::Bonus:
            break;
    }
    return "bonus";
}

int LevelWordsFiller::foundCount() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.found; }));
}

engine::Object* LevelWordsFiller::GetListItem(int position, int, engine::Object* obj) {
    if (!obj) obj = listItemTemplate.instantiate(nullptr, false);
    // An item without a row behind it goes back unfilled, which also keeps the index below within
    // rows_.
    if (!obj || position < 0 || position >= GetItemCount()) return obj;
    const Row& row = rows_[static_cast<std::size_t>(position)];
    if (engine::Object* t = obj->findChild("Text"))
        if (auto* label = t->getComponent<ui::Text>()) label->setText(row.word);
    if (engine::Object* k = obj->findChild("Kind"))
        if (auto* label = k->getComponent<ui::Text>()) label->setText(kindName(row.kind));
    // Both outcomes set a sprite, because a reused item still shows the mark of its previous word.
    if (engine::Object* m = obj->findChild("Image_ok"))
        if (auto* img = m->getComponent<ui::Image>())
            img->setSprite(row.found ? okSprite : nokSprite);
    if (engine::Object* b = obj->findChild("Button")) {
        if (auto* button = b->getComponent<ui::Button>()) {
            // A reused row asks for the word it shows now.
            button->onClick().removeAllListeners();
            // The click comes later, when setRows() may have replaced the rows, so the listener
            // holds a copy of the word instead of a reference to `row`.
            const std::string word = row.word;
            const engine::Ref<engine::Object> parent = cardParent;
            const engine::Ref<engine::Object> self = object().ref();
            button->onClick().addListener([word, parent, self] {
                SoundManager::playIfPresent(&SoundManager::buttonClick);
                engine::Object* at = parent.get() ? parent.get() : self.get();
                if (at) DefinitionCard::open(at, word);
            });
        }
    }
    return obj;
}

}  // namespace game
