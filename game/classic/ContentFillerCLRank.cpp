/*
 * Serves leaderboard rows on demand from the shared vector in Globals. The count is read again on
 * each call and no copy is kept here, so the rows follow that vector as it stands.
 */
#include "game/classic/ContentFillerCLRank.h"

#include <string>

#include "engine/core/Object.h"
#include "game/state/Globals.h"
#include "game/widgets/listitemRankController.h"

namespace game {

int ContentFillerCLRank::GetItemCount() {
    return static_cast<int>(Globals.cl_leaderboard.size());
}

int ContentFillerCLRank::GetItemType(int /*position*/) {
    return 0;
}

engine::Object* ContentFillerCLRank::GetListItem(int position, int /*itemType*/,
                                                 engine::Object* obj) {
    if (!obj) obj = listItemTemplate.instantiate();
    const int count = GetItemCount();
    // An empty board has to return here, because the modulo below would divide by zero.
    if (!obj || count == 0) return obj;
    // A position from outside the list's range still names an entry; never one past the end.
    const int index = ((position % count) + count) % count;
    // With 5 entries, position -1 gives (-1 + 5) % 5 = 4 and position 7 gives (2 + 5) % 5 = 2.
    const RankInfo& entry = Globals.cl_leaderboard[static_cast<std::size_t>(index)];
    if (auto* row = obj->getComponentInChildren<listitemRankController>(true)) {
        row->setInfo(entry.id, std::to_string(entry.rank), entry.name, std::to_string(entry.score));
        row->draw();
    }
    return obj;
}

}  // namespace game
