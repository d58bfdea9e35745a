/*
 * Supplies list rows from Globals.gamerank, reusing the row object handed in or creating one from
 * the template. Values go in through the row's controller, while the rankText helpers cut the name
 * and size the points.
 */
#include "game/widgets/ContentFillerGameRank.h"

#include <cstddef>
#include <string>

#include "engine/core/Object.h"
#include "game/state/Globals.h"
#include "game/widgets/ContentFillerRank.h"
#include "game/widgets/listitemRankController.h"

namespace game {

int ContentFillerGameRank::GetItemCount() {
    return static_cast<int>(Globals.gamerank.size());
}

int ContentFillerGameRank::GetItemType(int /*position*/) {
    return 0;
}

engine::Object* ContentFillerGameRank::GetListItem(int position, int /*itemType*/,
                                                   engine::Object* obj) {
    if (!obj) obj = listItemTemplate.instantiate();
    const int count = GetItemCount();
    if (!obj || count == 0) return obj;
    // The second modulo handles negative positions, whose remainder is negative in C++: with 5
    // entries, -1 gives (-1 + 5) % 5 = 4, and 7 gives 2.
    const int index = ((position % count) + count) % count;
    const RankInfo& e = Globals.gamerank[static_cast<std::size_t>(index)];
    if (auto* row = obj->getComponentInChildren<listitemRankController>(true)) {
        auto* label = row->nameTxt.get();
        row->setInfo(e.id, std::to_string(e.rank),
                     label ? rankText::fitLabel(*label, e.name) : rankText::clean(e.name),
                     std::to_string(e.score));
        row->draw();
        // The helper measures the text the label holds, so it comes after the row has its new
        // values.
        if (auto* points = row->pointsTxt.get()) rankText::fitFontSize(*points, kRowPointsFontSize);
    }
    return obj;
}

}  // namespace game
