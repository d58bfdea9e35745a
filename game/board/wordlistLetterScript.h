#pragma once
// One letter tile of a word row of the board modes: hidden until the word is found or
// hinted. Opening it for a found word sends a star flying to the points display (tag
// "tg_points"); opening it by a hint adds a marker to the tile instead. An open tile never
// closes again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class wordlistLetterScript : public engine::Component {
  public:
    engine::Template starTemplate;
    // [0] open, [1] hidden.
    std::vector<engine::ui::Sprite> stateSprites;
    engine::Ref<engine::ui::Text> tx;
    // The marker of a letter opened by a hint.
    engine::Template letterTemplate;
    bool isRevealed = false;
    // The last star or marker made by this tile.
    engine::Ref<engine::Object> star;

    void awake() override { unreveal(); }

    void setText(const std::string& lt);
    // Hidden look; nothing on an open tile.
    void unreveal();
    // Opens the tile with a marker; nothing on an open tile.
    void revealHint();
    // Opens the tile and launches a star; nothing on an open tile.
    void reveal();

  private:
    void open();
};

}  // namespace game
