#include "game/classic/CLwordScript.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/classic/CLwordlistLetterScript.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"

namespace game {

void CLwordScript::setText(const std::string& word) {
    text = word;
    const auto chars = text::letters(word);
    for (std::size_t k = 0; k < chars.size(); ++k) {
        engine::Object* letter = letterTemplate.instantiate(&object(), false);
        if (!letter) return;
        letters.push_back(letter->ref());
        const float w = engine::ui::rectTransformOf(*letter).width();
        const float fk = static_cast<float>(k);
        letter->setLocalPosition({fk * w + fk * 8.0f, 0, 0});
        if (auto* tile = letter->getComponent<CLwordlistLetterScript>()) {
            tile->setText(chars[k]);
            tile->unreveal();
        }
    }
}

void CLwordScript::setY(int idx) {
    const float h = engine::ui::rectTransformOf(object()).height();
    auto p = object().localPosition();
    p.y -= (h + 8.0f) * static_cast<float>(idx);
    object().setLocalPosition(p);
}

float CLwordScript::getTheRightX() const {
    float x = object().localPosition().x;
    if (!letters.empty())
        if (engine::Object* last = letters.back().get())
            x += last->localPosition().x + engine::ui::rectTransformOf(*last).width();
    return x;
}

void CLwordScript::reveal() {
    for (auto& l : letters)
        if (engine::Object* o = l.get())
            if (auto* tile = o->getComponent<CLwordlistLetterScript>()) tile->reveal();
    bRevealed = true;
}

void CLwordScript::revealHint() {
    const auto it = Globals.hintLetters.find(static_cast<int>(letters.size()));
    if (it != Globals.hintLetters.end()) {
        for (int position : it->second) {
            if (position < 1 || static_cast<std::size_t>(position) > letters.size()) continue;
            if (engine::Object* o = letters[static_cast<std::size_t>(position - 1)].get())
                if (auto* tile = o->getComponent<CLwordlistLetterScript>()) tile->reveal();
        }
    }
    bRevealed = true;
}

}  // namespace game
