#pragma once
// The list filler of the contest leaderboard: one row per entry of Globals.leaderboard. The
// row's child "bg" holds the labels "rank", "namex" and "score"; the first three places show
// a medal through the row's listitemRankController. The background is left as it is: every
// row of the leaderboard looks the same, the player's own place is shown apart.
//
// Also the text helpers of ranking rows: names from the server are cleaned of control
// characters and cut with an ellipsis where they would run past their label, and points of
// many digits are drawn smaller so that they keep to their label.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/ListFiller.h"
#include "engine/ui/Text.h"

namespace game {

// Font size of the points label of a ranking row as designed; long numbers are drawn smaller.
inline constexpr int kRowPointsFontSize = 56;

class ContentFillerRank : public engine::Component, public engine::ListFiller {
  public:
    // Template of one row: a listitemRankController on it or below it and the "bg" child.
    engine::Template listItemTemplate;

    // The number of entries of Globals.leaderboard.
    int GetItemCount() override;
    // Always 0: one kind of row.
    int GetItemType(int position) override;
    // Creates the row from listItemTemplate when `obj` is null; fills it with the entry at
    // `position` modulo the number of entries (nothing when there are none) and shows the
    // medal of its place. Returns the row.
    engine::Object* GetListItem(int position, int itemType, engine::Object* obj) override;
};

namespace rankText {

// `text` without control characters (C0, DEL and C1; tabs and line breaks become spaces) and
// with invalid UTF-8 bytes replaced by "?", so a label shows it on one line.
std::string clean(std::string_view text);

// About how wide `text` is drawn in a label of `fontSize` (bold or not), in canvas units:
// the advance widths of DejaVu Sans for ASCII, a wide estimate for everything else.
float estimatedWidth(std::string_view text, int fontSize, bool bold);

// `text` as it fits `width` units at `fontSize`: unchanged when it fits, else cut at a
// character boundary and ended with "…".
std::string fitWidth(std::string_view text, float width, int fontSize, bool bold);

// `text` cleaned and fitted to the rectangle and font of `label`.
std::string fitLabel(const engine::ui::Text& label, std::string_view text);

// Sets the font size of `label` to `designSize`, or as much smaller as its text needs to fit
// the label's width (at least 1).
void fitFontSize(engine::ui::Text& label, int designSize);

}  // namespace rankText

}  // namespace game
