#pragma once
// The list filler of a contest game's ranking: one row per entry of Globals.gamerank, filled
// through the row's listitemRankController, so the first three places show their medal and
// the local player's row has its own background.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/ListFiller.h"

namespace game {

class ContentFillerGameRank : public engine::Component, public engine::ListFiller {
  public:
    // Template of one row (a listitemRankController on it or below it).
    engine::Template listItemTemplate;

    // The number of entries of Globals.gamerank.
    int GetItemCount() override;
    // Always 0: one kind of row.
    int GetItemType(int position) override;
    // Creates the row from listItemTemplate when `obj` is null; with entries, fills it with
    // the one at `position` modulo their number: setInfo(id, rank, name, score), then draw().
    // The name is cleaned and cut to the row's name label. Returns the row.
    engine::Object* GetListItem(int position, int itemType, engine::Object* obj) override;
};

}  // namespace game
