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

// A classic game: at least one level and a round count between 1 and the number of levels;
// no negative rule value; per level a rack of six letters, a grid of ROWS x COLS non-empty
// cells, at least one target word, and every target word (of 3 or more letters, the ones a
// level keeps) on as many cells as it has letters, each a decimal id inside the grid, whose
// grid letters spell the word (in upper case).
std::optional<std::string> classicAnswerFault(const protocol::JoinClassicResponse& answer);

// A board: 19 non-empty letters, at least one word and no empty one, a keyword path of
// decimal cell ids 1 to 19.
std::optional<std::string> boardFault(const std::vector<std::string>& boardletters,
                                      const std::vector<std::string>& words,
                                      const std::vector<std::string>& keywordpath);

// A contest answer: no negative time; the board as above when the state is "RUNNING" (an
// answer between games carries none).
std::optional<std::string> contestAnswerFault(const protocol::JoinResponse& answer);

// A tutorial answer: the board as above, one path per tutorial word, each path of cell ids 1
// to 19 whose letters spell its word (upper-cased).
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

// Sorts words longest first (lengths in UTF-16 units); equal lengths keep their order.
void sortLongestFirst(std::vector<std::string>& words);

}  // namespace game
