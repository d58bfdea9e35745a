#pragma once
// Templates and builders of the board modes (contest, solo, student, tutorial) in the
// board's look: the letter cell, the path arrow, the tiles of the guess and hint rows, the
// word rows with their tiles, stars and hint markers, the word-list item, and builders that
// put together a board of 19 cells, the guess row and the two kinds of hint row the way a
// scene driver uses them.
//
//   registerBoardTemplates();                           // once; safe to call again
//   bordController* b = createBoard(canvas, {0, -430, 0}, false);
//   guesscontroller* g = createGuessRow(canvas, {0, 215, 0});
//
// Structure (names that scripts look up are fixed):
//   "BoardCell"       cell (tag "tg_letter"; Image background, raycast target;
//                     letterControllerScript with its sprites) > "Letter" (Image glyph).
//   "BoardArrow"      an amber arrow pointing along +x; not a pointer target.
//   "GuessTile"       a panel tile > "Text" (bold purple letter).
//   "GuessStar"       a star with a starController (flies from "Guess" to "tg_points").
//   "WordTile"        hidden tile (wordlistLetterScript) > "Text"; stars "WordStar",
//                     markers "HintMarker".
//   "WordRow"         a wordScript whose letterTemplate is "WordTile".
//   "WordListItem"    listwordController > "Text", "Image_ok" (the mark), "Button".
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game {
class bordController;
class guesscontroller;
class hintwordcontroller;
class hintwordcontrollerSolo;
class wordScript;
}  // namespace game

namespace game::scenes {

inline constexpr std::string_view kBoardCellTemplate = "BoardCell";
inline constexpr std::string_view kBoardArrowTemplate = "BoardArrow";
inline constexpr std::string_view kGuessTileTemplate = "GuessTile";
inline constexpr std::string_view kGuessStarTemplate = "GuessStar";
inline constexpr std::string_view kWordTileTemplate = "WordTile";
inline constexpr std::string_view kWordStarTemplate = "WordStar";
inline constexpr std::string_view kHintMarkerTemplate = "HintMarker";
inline constexpr std::string_view kWordRowTemplate = "WordRow";
inline constexpr std::string_view kWordListItemTemplate = "WordListItem";

// Registers the templates above (and the widget templates they use). Idempotent.
void registerBoardTemplates();

// The board object "Board" (tag "tg_board", bordController) at `local` under `parent`, with
// the 19 cells as its children, ids 1 to 19 in place. Fill Globals.boardletters and
// Globals.keywordpath first: the cells read them when they start. Resets Globals.boardPos
// to 0, as the new board is unturned.
bordController* createBoard(engine::Object* parent, engine::Vec3 local, bool readOnly);
// The twist button "TwistButton" (tag "tg_twist"): disables itself, plays the turn sound and
// turns `board`.
engine::Object* createTwistButton(engine::Object* parent, engine::Vec3 local,
                                  bordController* board);
// The guess row, the object named "Guess".
guesscontroller* createGuessRow(engine::Object* parent, engine::Vec3 local);
// The contest hint row "HintRow": the hint button "HintButton", the paging buttons and the
// row of tiles inside its holder.
hintwordcontroller* createHintRow(engine::Object* parent, engine::Vec3 local);
// The practice hint row "HintRowSolo": hint button, paging buttons, the counter and the tick.
hintwordcontrollerSolo* createSoloHintRow(engine::Object* parent, engine::Vec3 local);
// A word row for `word`, its left end at `local`.
wordScript* createWordRow(engine::Object* parent, engine::Vec3 local, const std::string& word);

}  // namespace game::scenes
