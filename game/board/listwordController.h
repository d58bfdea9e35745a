#pragma once
// One item of the word list after a contest: the word and a mark for found or not found.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class listwordController : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> word;
    engine::Ref<engine::ui::Image> tick;
    engine::ui::Sprite nokSprite, okSprite;

    // Shows `wrd` with the found mark when `found`, else the not-found mark.
    void draw(const std::string& wrd, bool found);
};

}  // namespace game
