#pragma once
// The practice scene's scrolling areas (its word rows and its word list): the board modes'
// dragged area (game/board/ScrollArea.h).
//
//   ScrollArea* area = ScrollArea::create(parent, "WordRows", centre, {1200, 560});
//   place rows under area->content() with y from 0 downwards; area->setContentHeight(h);
#include "game/board/ScrollArea.h"

namespace game::practice {

class ScrollArea : public game::ScrollArea {
  public:
    // A viewport of `size` centred on `local` in `parent`, with its "Content" child.
    static ScrollArea* create(engine::Object* parent, const char* name, engine::Vec3 local,
                              engine::Vec2 size) {
        return game::ScrollArea::create<ScrollArea>(parent, name, local, size);
    }
};

}  // namespace game::practice
