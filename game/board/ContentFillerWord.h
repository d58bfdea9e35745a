#pragma once
// The fillers of the scrolling word list after a contest: one item per word of the board
// (Globals.words, in order) with a mark for the words found. ContentFillerWord fills the
// item's children ("Text", "Image_ok" and, in the learner flavour, makes "Button" usable);
// ContentFillerWord2020 hands the word to the item's listwordController.
//
// With no word list the count is 10, as before any board arrived; those items are filled
// blank (no word, the not-found mark) instead of dividing by an empty list.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/ListFiller.h"
#include "engine/ui/Sprite.h"

namespace game {

class WordListFiller : public engine::Component, public engine::ListFiller {
  public:
    engine::Template listItemTemplate;
    int itemCount = 10;

    int GetItemCount() override;
    int GetItemType(int) override { return 0; }

  protected:
    // The item to fill: `obj`, or a new one from the template (null when there is none).
    engine::Object* itemFor(engine::Object* obj);
    // The word at `position` (wrapping around the list), or "" when there are no words.
    static std::string wordAt(int position);
};

class ContentFillerWord : public WordListFiller {
  public:
    engine::ui::Sprite nokSprite, okSprite;

    engine::Object* GetListItem(int position, int itemType, engine::Object* obj) override;
};

class ContentFillerWord2020 : public WordListFiller {
  public:
    engine::Object* GetListItem(int position, int itemType, engine::Object* obj) override;
};

}  // namespace game
