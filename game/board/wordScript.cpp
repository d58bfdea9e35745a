#include "game/board/wordScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/board/wordlistLetterScript.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"

namespace game {

namespace {

wordlistLetterScript* tileOf(const engine::Ref<engine::Object>& r) {
    engine::Object* o = r.get();
    return o ? o->getComponent<wordlistLetterScript>() : nullptr;
}

}  // namespace

void wordScript::setText(const std::string& word) {
    text = word;
    const auto chars = text::letters(word);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        engine::Object* tile = letterTemplate.instantiate(&object(), false);
        if (!tile) return;
        letters.push_back(tile->ref());
        const float w = engine::ui::rectTransformOf(*tile).width();
        tile->setLocalPosition({static_cast<float>(i) * (w + 8.0f), 0, 0});
        if (auto* t = tile->getComponent<wordlistLetterScript>()) {
            t->setText(chars[i]);
            t->unreveal();
        }
    }
}

void wordScript::setY(int idx) {
    const float h = engine::ui::rectTransformOf(object()).height();
    engine::Vec3 p = object().localPosition();
    p.y -= (h + 8.0f) * static_cast<float>(idx);
    object().setLocalPosition(p);
}

float wordScript::getTheRightX() const {
    float x = object().localPosition().x;
    if (!letters.empty())
        if (engine::Object* last = letters.back().get())
            x += last->localPosition().x + engine::ui::rectTransformOf(*last).width();
    return x;
}

void wordScript::reveal() {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        engine::log::info("Reveal letter " + std::to_string(i));
        if (auto* t = tileOf(letters[i])) t->reveal();
    }
    bRevealed = true;
}

void wordScript::hintLetterAt(std::size_t index) {
    if (index < letters.size())
        if (auto* t = tileOf(letters[index])) t->revealHint();
}

bool wordScript::revealHint() {
    const auto it = Globals.hintLetters.find(static_cast<int>(letters.size()));
    if (it == Globals.hintLetters.end()) return false;
    for (int position : it->second)
        if (position >= 1) hintLetterAt(static_cast<std::size_t>(position - 1));
    bRevealed = true;
    return true;
}

void wordScript::revealHintStudent() {
    if (letters.empty()) return;
    hintLetterAt(0);
    hintLetterAt(letters.size() - 1);
}

}  // namespace game
