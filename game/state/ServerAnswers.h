#pragma once
// The one way in for the server's game answers. Each answer is checked as a whole when it
// arrives; a malformed one is refused with one error line and nothing of it is stored, so a
// scene never starts on data it cannot play. The caller shows its connection dialog then.
//
//   if (!game::applyClassicJoin(std::move(*read))) return showConnectionError();
//   Globals.ClSaveGameResponse(body);
//   UIManagerScript::loadScene("ClassicGame");
//
// The check functions return the first fault found as a sentence, or nothing for an answer
// that can be played.
#include <optional>
#include <string>
#include <vector>

#include "protocol/JoinClassicRequest.h"
#include "protocol/JoinResponse.h"
#include "protocol/tutorialResponse.h"

namespace game {

// Letters on a classic rack (the six keys of the level scene).
inline constexpr std::size_t kClassicRackLetters = 6;
// Cells of the hexagonal board, ids 1 to 19.
inline constexpr int kBoardCells = 19;

// The most an answer may hold: what the game can show and play, with room to spare. More is
// refused on arrival as a whole, before anything is converted, so an answer of any size
// costs no more than reading it once.
inline constexpr std::size_t kMaxClassicLevels = 100;  // levels of one classic game
inline constexpr std::size_t kMaxClassicWords = 500;   // entries of each word list of a level
inline constexpr std::size_t kMaxBoardWords = 1000;    // shown words of a board (the list view)
inline constexpr std::size_t kMaxExtraWords = 10000;   // words a board also accepts
inline constexpr std::size_t kMaxNameLength = 64;      // a player name shown, in UTF-16 units

// A classic game: 1 to kMaxClassicLevels levels and a round count between 1 and the number
// of levels; no negative rule value; per level a rack of six letters, a grid of ROWS x COLS
// cells of one letter each, word lists of at most kMaxClassicWords words of at most six
// letters (what the rack can spell), at least one target word, and every target word (of 3
// or more letters, the ones a level keeps) on as many cells as it has letters, each a
// decimal id inside the grid, whose grid letters spell the word (in upper case).
std::optional<std::string> classicAnswerFault(const protocol::JoinClassicResponse& answer);

// A board: 19 cells of one letter each, 1 to kMaxBoardWords words of 1 to 19 letters (a
// trace visits a cell once), a keyword path of at most 19 decimal cell ids 1 to 19.
std::optional<std::string> boardFault(const std::vector<std::string>& boardletters,
                                      const std::vector<std::string>& words,
                                      const std::vector<std::string>& keywordpath);

// The words a board also accepts: at most kMaxExtraWords, each of 1 to 19 letters.
std::optional<std::string> extraWordsFault(const std::optional<std::vector<std::string>>& words);

// A contest answer: no negative time, a leader's name of at most kMaxNameLength; the board
// and its extra words as above when the state is "RUNNING" (an answer between games carries
// none).
std::optional<std::string> contestAnswerFault(const protocol::JoinResponse& answer);
// A practice answer ("/solo", "/learner"): the board and its extra words as above.
std::optional<std::string> practiceAnswerFault(const protocol::JoinResponse& answer);

// A tutorial answer: the board and its extra words as above, at most kMaxBoardWords tutorial
// words, one path per tutorial word, each path of cell ids 1 to 19 whose letters spell its
// word (upper-cased).
std::optional<std::string> tutorialAnswerFault(const protocol::tutorialResponse& answer);

// A new classic game: classicGames, CLMaxLevels, CLBoardTime and the point and coin rules,
// from its first level with no points carried (CLcurrentLevel and CLprevPoints 0).
bool applyClassicJoin(protocol::JoinClassicResponse answer);
// A saved classic game read back: classicGames and CLMaxLevels only; the rules keep the
// values they have.
bool applyClassicResume(protocol::JoinClassicResponse answer);

// "Game2020": gameMode MULTI, the three phase times, timeSum, targetPoint and targetPlayer;
// when running also the board (words longest first, boardletters, keywordpath, keyword) and
// elapsedtime. An answer between games leaves the board and elapsedtime as they were.
bool applyContestJoin(const protocol::JoinResponse& answer);
// "gameSolo": the board only (with its extra words, none when the answer has none); the mode
// is the caller's and the times are not touched.
bool applyPracticeJoin(const protocol::JoinResponse& answer);
// "Tutorial2020": boardletters, wordsTutorialSelected, words (in the answer's order),
// keywordpath, tutorialSelectedPaths, keyword and extrawords.
bool applyTutorial(const protocol::tutorialResponse& answer);

// Sorts words longest first (lengths in UTF-16 units), words of equal length in A-Z order.
void sortLongestFirst(std::vector<std::string>& words);

}  // namespace game
