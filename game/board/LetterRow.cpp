#include "game/board/LetterRow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/net/REST2020.h"
#include "game/net/Requests.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"
#include "game/widgets/Templates.h"

namespace game {

namespace ui = engine::ui;

std::string LetterRow::tileText() const {
    std::string s;
    for (const auto& t : guessletters)
        if (engine::Object* o = t.get())
            if (auto* label = o->getComponentInChildren<ui::Text>(true)) s += label->text();
    return s;
}

void LetterRow::addTile(const std::string& lt) {
    engine::Object* tile = guessletterTemplate.instantiate(&object(), false);
    if (!tile) return;
    tile->setAsLastSibling();
    guessletters.push_back(tile->ref());
    if (auto* label = tile->getComponentInChildren<ui::Text>(true)) label->setText(lt);
    auto& rt = ui::rectTransformOf(object());
    rt.setSizeDelta({rt.sizeDelta().x + ui::rectTransformOf(*tile).width(), kEmptySize});
    arrange();
}

void LetterRow::clearTiles() {
    for (auto& t : guessletters)
        if (engine::Object* o = t.get()) engine().destroy(o);
    guessletters.clear();
    resetSize();
}

void LetterRow::resetSize() {
    ui::rectTransformOf(object()).setSizeDelta({kEmptySize, kEmptySize});
}

void LetterRow::arrange() {
    float total = 0;
    for (const auto& t : guessletters)
        if (engine::Object* o = t.get()) total += ui::rectTransformOf(*o).width();
    float x = -total / 2;
    for (const auto& t : guessletters) {
        engine::Object* o = t.get();
        if (!o) continue;
        const float w = ui::rectTransformOf(*o).width();
        o->setLocalPosition({x + w / 2, 0, 0});
        x += w;
    }
}

void HintRow::showNotEnoughCoins() {
    DialogContent content;
    content.str = Globals.notEnoughCoinsWebTxt;
    content.str2 = dialogController::str2;
    content.str3 = dialogController::str3;
    content.buttonNames = {Globals.okTxt};
    dialogController* dc = openDialog(&object(), content, DialogTemplate.name());
    if (!dc) return;
    engine::Object* root = dc->object().parent() ? dc->object().parent() : &dc->object();
    root->setAsLastSibling();
    // The dialog is centred on the row's parent, as the scenes place it. It goes under the
    // top of the row's tree rather than under that parent, so that it is drawn over the board
    // and the rows that come later, and its dimmer takes the presses meant for them.
    engine::Object* parent = object().parent();
    engine::Object* top = &object();
    while (top->parent()) top = top->parent();
    const engine::Vec3 centre = parent ? parent->position() : engine::Vec3{};
    root->setParent(top == &object() ? nullptr : top, true);
    root->setPosition(centre);
    root->setAsLastSibling();
    root->setActive(true);
}

void HintRow::spendCoins(int price) {
    Globals.coins -= price;
    Globals.saveCoins();
    auto* rest = getComponent<REST2020>();
    if (!rest) rest = object().addComponent<REST2020>();
    // Kept on the device and sent to the server, whose balance raises the device's at the next
    // start; the runner logs a failed exchange itself.
    Requests().updateCoinsRequest(rest, Requests::onUpdateCoinsRequestComplete,
                                  Requests::onUpdateCoinsError);
}

void HintRow::showTiles(const std::string& text) {
    clearTiles();
    for (const auto& c : text::letters(text)) addTile(c);
}

}  // namespace game
