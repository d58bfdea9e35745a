#pragma once
// What the guess row and the two hint rows share: a row of letter tiles made from
// guessletterTemplate (a tile with a text label among its children). The row is 150 x 150
// when empty and widens by each tile's width; the tiles sit side by side, centred in it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace game {

class LetterRow : public engine::Component {
  public:
    static constexpr float kEmptySize = 150;

    engine::Template guessletterTemplate;
    std::vector<engine::Ref<engine::Object>> guessletters;

    // The letters the row's tiles show, concatenated.
    std::string tileText() const;
    // Kept for the scenes that call them on every row; the rows do not flash.
    void animateCorrect() {}
    void animateWrong() {}

  protected:
    // A new tile showing `lt` at the end of the row.
    void addTile(const std::string& lt);
    // Destroys every tile; the row is 150 x 150 again.
    void clearTiles();
    void resetSize();

  private:
    void arrange();
};

// The hint rows: they buy with the player's coins.
class HintRow : public LetterRow {
  public:
    engine::Template DialogTemplate;
    std::vector<std::string> usedHintWords;
    // Runs after a hint took its price from Globals.coins: the scene driver keeps the new
    // balance (saved and sent to the game server).
    std::function<void()> onCoinsSpent;

  protected:
    // The not-enough-coins dialog with one "OK" button, centred on the row's parent and
    // drawn over the whole scene.
    void showNotEnoughCoins();
    // Takes `price` coins from Globals.coins, then runs onCoinsSpent.
    void spendCoins(int price);
    // Shows the characters of `text` as tiles, replacing what the row showed.
    void showTiles(const std::string& text);
};

}  // namespace game
