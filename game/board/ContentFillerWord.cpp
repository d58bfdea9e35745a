/*
 * Supplies the items of a scrolling list from Globals.words and marks those also in
 * Globals.foundWords. Both GetListItem versions take an item from itemFor and its word from
 * wordAt, then differ only in how they fill it. Nothing is cached per position, so each call
 * reflects the globals at that moment.
 */
#include "game/board/ContentFillerWord.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardModel.h"
#include "game/board/listwordController.h"
#include "game/state/Globals.h"

namespace game {

namespace ui = engine::ui;

int WordListFiller::GetItemCount() {
    return Globals.words.empty() ? 10 : static_cast<int>(Globals.words.size());
}

engine::Object* WordListFiller::itemFor(engine::Object* obj) {
    if (!obj) obj = listItemTemplate.instantiate(nullptr, false);
    itemCount = static_cast<int>(Globals.words.size());
    return obj;
}

// The remainder is taken twice to handle negative positions: with 5 words, -1 gives -1, then 4,
// the last word; 7 gives 2. The size is made signed first, because an unsigned operand would
// convert a negative position to a huge number.
std::string WordListFiller::wordAt(int position) {
    const auto& words = Globals.words;
    if (words.empty()) return {};
    const long long n = static_cast<long long>(words.size());
    const long long i = ((static_cast<long long>(position) % n) + n) % n;
    return words[static_cast<std::size_t>(i)];
}

// A passed-in item may still show another word, so the label and either sprite are set on every
// call.
engine::Object* ContentFillerWord::GetListItem(int position, int, engine::Object* obj) {
    obj = itemFor(obj);
    if (!obj) return nullptr;
    const std::string w = wordAt(position);
    const bool found = !w.empty() && board::contains(Globals.foundWords, w);
    if (engine::Object* t = obj->findChild("Text"))
        if (auto* label = t->getComponent<ui::Text>()) label->setText(w);
    if (engine::Object* m = obj->findChild("Image_ok"))
        if (auto* img = m->getComponent<ui::Image>()) img->setSprite(found ? okSprite : nokSprite);
    if (Globals.gameMode == Globals::GAMEMODES::LEARNER) {
        if (engine::Object* b = obj->findChild("Button")) {
            if (auto* img = b->getComponent<ui::Image>()) img->setColor(img->color().withAlpha(1));
            if (auto* button = b->getComponent<ui::Button>()) button->setInteractable(true);
        }
    }
    return obj;
}

engine::Object* ContentFillerWord2020::GetListItem(int position, int, engine::Object* obj) {
    obj = itemFor(obj);
    if (!obj) return nullptr;
    const std::string w = wordAt(position);
    if (auto* item = obj->getComponent<listwordController>())
        item->draw(w, !w.empty() && board::contains(Globals.foundWords, w));
    return obj;
}

}  // namespace game
