#pragma once
// The list filler of the classic leaderboard: one row per entry of Globals.cl_leaderboard,
// filled through the row's listitemRankController.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/ListFiller.h"

namespace game {

class ContentFillerCLRank : public engine::Component, public engine::ListFiller {
  public:
    // Template of one leaderboard row (a listitemRankController on it or below it).
    engine::Template listItemTemplate;

    // The number of rows of Globals.cl_leaderboard.
    int GetItemCount() override;
    // Always 0: one kind of row.
    int GetItemType(int position) override;
    // Creates the row from listItemTemplate when `obj` is null, then fills it with the entry
    // at `position` modulo the number of entries: setInfo(id, rank, name, score) and draw().
    // With no entries the row is returned as it is.
    engine::Object* GetListItem(int position, int itemType, engine::Object* obj) override;
};

}  // namespace game
