#pragma once
// What the word rows of both modes share (the classic level's rows and the board modes'
// word list): one covered letter tile per character of the word, made from letterTemplate,
// 8 units apart from the row's origin. `Tile` is the tiles' component, with
// setText(letter) and unreveal(); how the tiles open is each row's own.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/state/Text.h"

namespace game {

template <class Tile>
class WordRow : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> letters;
    engine::Template letterTemplate;
    std::string text;
    bool bRevealed = false;

    void awake() override { bRevealed = false; }

    // Builds one covered tile per character of `word`, 8 units apart.
    void setText(const std::string& word) {
        text = word;
        const auto chars = text::letters(word);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            engine::Object* tile = letterTemplate.instantiate(&object(), false);
            if (!tile) return;
            letters.push_back(tile->ref());
            const float w = engine::ui::rectTransformOf(*tile).width();
            tile->setLocalPosition({static_cast<float>(i) * (w + 8.0f), 0, 0});
            if (auto* t = tile->getComponent<Tile>()) {
                t->setText(chars[i]);
                t->unreveal();
            }
        }
    }
    // Moves the row down by `idx` row pitches (its height + 8 each), from where it is.
    void setY(int idx) {
        const float h = engine::ui::rectTransformOf(object()).height();
        engine::Vec3 p = object().localPosition();
        p.y -= (h + 8.0f) * static_cast<float>(idx);
        object().setLocalPosition(p);
    }
    // The x of the row's right end (its last tile's right edge) in its parent's space.
    float getTheRightX() const {
        float x = object().localPosition().x;
        if (!letters.empty())
            if (engine::Object* last = letters.back().get())
                x += last->localPosition().x + engine::ui::rectTransformOf(*last).width();
        return x;
    }
    bool isEqual(const std::string& word) const { return word == text; }
    bool isRevealed() const { return bRevealed; }

  protected:
    // The tile of the letter at `index`, or null when there is none (any more).
    Tile* tileAt(std::size_t index) const {
        if (index >= letters.size()) return nullptr;
        engine::Object* o = letters[index].get();
        return o ? o->getComponent<Tile>() : nullptr;
    }
};

}  // namespace game
