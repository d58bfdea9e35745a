/*
 * Checks a server answer for a classic game, contest, practice board or tutorial and copies it
 * into the shared state. The fault functions read the answer and return the text of the first
 * problem found, or nothing. The apply functions run the matching check, log a refusal, and write
 * to Globals only once the check has passed, so a refused answer leaves the earlier state as it
 * was. Spelling a path and summing the contest times rely on those checks and do not repeat them.
 * Storing has a fixed order, because setWords resets maxWordLength and setKeyword reads letters
 * and path already in Globals.
 */
#include "game/state/ServerAnswers.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"

namespace game {
namespace {

using Fault = std::optional<std::string>;

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The number of letters of `s`, or `limit` + 1 for any number above `limit`; a text far too
// long costs nothing to count (a letter is at most four bytes).
std::size_t lettersUpTo(std::string_view s, std::size_t limit) {
    // Callers should only compare the result with the limit, since a short text returns its real
    // count. With limit 1, five bytes give 2 without being split, while "abc" is split and gives
    // 3.
    if (s.size() > 4 * limit) return limit + 1;
    return text::letters(s).size();
}

// A list of at most `count` words of 1 to `longest` letters each.
Fault wordListFault(const std::vector<std::string>& words, std::size_t count, std::size_t longest,
                    const std::string& what) {
    // The count is tested before the words are walked, so an oversized list costs nothing more. An
    // empty list passes; boardFault refuses one itself, while extra words and classic word lists
    // may be empty.
    if (words.size() > count)
        return what + " has " + std::to_string(words.size()) + " words, more than " +
               std::to_string(count);
    for (const auto& w : words) {
        if (w.empty()) return what + " has an empty word";
        if (lettersUpTo(w, longest) > longest)
            return what + " has a word of more than " + std::to_string(longest) + " letters";
    }
    return std::nullopt;
}

// Cells that each hold exactly one letter: the fault names the first that does not.
Fault cellsFault(const std::vector<std::string>& cells, int firstId, const std::string& what) {
    // firstId only shifts the number in the message to match the ids of the caller: the classic
    // grid counts from 0, the hexagonal board from 1.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t n = lettersUpTo(cells[i], 1);
        if (n != 1)
            return what + " " + std::to_string(static_cast<int>(i) + firstId) +
                   (n == 0 ? " is empty" : " holds more than one letter");
    }
    return std::nullopt;
}

// The cell ids of a board path, or the fault of the first entry that is not a cell; a path
// is at most one visit of every cell long.
Fault boardPathFault(const std::vector<std::string>& path, const std::string& what) {
    // An empty path passes, and so does one that visits a cell twice; only the length and each id
    // are judged. The tutorial check refuses empty paths separately.
    if (path.size() > static_cast<std::size_t>(kBoardCells))
        return what + " has " + std::to_string(path.size()) + " cells, more than 19";
    for (const auto& entry : path) {
        const auto id = text::parseDecimal(entry);
        if (!id || *id < 1 || *id > kBoardCells)
            return what + " has " + quoted(entry) + ", not a board cell 1-19";
    }
    return std::nullopt;
}

// The upper-case letters along a board path whose entries boardPathFault accepted.
std::string spell(const std::vector<std::string>& boardletters,
                  const std::vector<std::string>& path) {
    std::string out;
    // Ids start at 1 and the letters at index 0, so on a board beginning a, b, c the path 3, 1
    // spells "CA". The parse result is used unchecked, and the board must already be known to have
    // its full set of cells.
    for (const auto& entry : path)
        out +=
            text::toUpper(boardletters[static_cast<std::size_t>(*text::parseDecimal(entry) - 1)]);
    return out;
}

// Judges one classic level, from the cheap counts to the letters of each target word. The grid has
// to pass before the target words are looked at, because their cell numbers index straight into
// it.
Fault levelFault(const protocol::JoinClassicGame& level) {
    // An absent rack counts as 0 letters and so fails the exact comparison below like any other
    // wrong length.
    const std::size_t rack =
        level.classic_keyword ? lettersUpTo(*level.classic_keyword, kClassicRackLetters) : 0;
    if (rack != kClassicRackLetters)
        return "its rack has " +
               (rack > kClassicRackLetters ? "more than " + std::to_string(kClassicRackLetters)
                                           : std::to_string(rack)) +
               " letters, not " + std::to_string(kClassicRackLetters);
    // Widened before multiplying, so the product is formed in long long, as setClassicBoard does
    // it.
    const long long cells = static_cast<long long>(Globals.ROWS) * Globals.COLS;
    const auto& grid = level.classic_boardletters;
    if (static_cast<long long>(grid.size()) != cells)
        return "its grid has " + std::to_string(grid.size()) + " cells, not " +
               std::to_string(cells);
    if (auto fault = cellsFault(grid, 0, "its grid cell")) return fault;
    // Every word is spelled from the rack.
    if (auto fault = wordListFault(level.classic_words, kMaxClassicWords, kClassicRackLetters,
                                   "its word list"))
        return fault;
    if (auto fault = wordListFault(level.classic_rarewords, kMaxClassicWords, kClassicRackLetters,
                                   "its rare word list"))
        return fault;
    if (level.classic_targetwords.size() > kMaxClassicWords)
        return "it has " + std::to_string(level.classic_targetwords.size()) +
               " target words, more than " + std::to_string(kMaxClassicWords);
    std::size_t kept = 0;
    for (const auto& target : level.classic_targetwords) {
        // Only an absent text is a fault here. An empty one has no letters and is passed over
        // below with the other short words.
        if (!target.word) return "a target word has no text";
        const std::string& word = *target.word;
        if (lettersUpTo(word, kClassicRackLetters) > kClassicRackLetters)
            return "a target word has more than " + std::to_string(kClassicRackLetters) +
                   " letters";
        const auto letters = text::letters(word);
        // Words of one or two letters are dropped when the level is loaded.
        if (letters.size() <= 2) continue;
        // Counts the words long enough to be played, so that a level made up of short words alone
        // is refused at the end.
        ++kept;
        // The loop below reads indexes[k] for every letter k, so both lists must have the same
        // length first.
        if (target.indexes.size() != letters.size())
            return "target word " + word + " has " + std::to_string(target.indexes.size()) +
                   " cells for " + std::to_string(letters.size()) + " letters";
        for (std::size_t k = 0; k < letters.size(); ++k) {
            const auto id = text::parseDecimal(target.indexes[k]);
            // Classic cell numbers start at 0, unlike board ids: a grid of 20 cells takes 0 to 19.
            // This test must stay ahead of the grid lookup, which uses the number as an index.
            if (!id || *id < 0 || *id >= cells)
                return "target word " + word + " has cell " + quoted(target.indexes[k]) +
                       " outside the grid";
            // Letters are compared in upper case, as the level shows them.
            const std::string cell = text::firstLetter(grid[static_cast<std::size_t>(*id)]);
            if (text::toUpper(cell) != text::toUpper(letters[k]))
                return "target word " + word + " has " + quoted(cell) + " at cell " +
                       std::to_string(*id) + " for its letter " + quoted(letters[k]);
        }
    }
    if (kept == 0) return "it has no target word";
    return std::nullopt;
}

// Zero is accepted for each time. The elapsed time must not be negative either, but it is no part
// of the cycle sum.
Fault timesFault(const protocol::JoinResponse& a) {
    const std::pair<const char*, int> times[] = {{"conquesttime", a.conquesttime},
                                                 {"scoretime", a.scoretime},
                                                 {"ranktime", a.ranktime},
                                                 {"elapsedtime", a.elapsedtime}};
    for (const auto& [name, value] : times)
        if (value < 0) return std::string(name) + " is " + std::to_string(value);
    // Their sum is the cycle length; it must stay an int.
    const long long cycle = static_cast<long long>(a.conquesttime) + a.scoretime + a.ranktime;
    // The limit is 2147483647, the largest 32-bit int. Three times of 1000000000 each fit an int,
    // but their sum of 3000000000 does not and is refused. applyContestJoin adds the same three as
    // plain ints and depends on this.
    if (cycle > 0x7fffffffLL) return "the cycle of " + std::to_string(cycle) + " ms is too long";
    return std::nullopt;
}

// Returns true when there is a fault, so the apply functions turn it into their own false. This is
// where the error line of a refusal is written.
bool refused(const Fault& fault, const char* answer) {
    if (!fault) return false;
    engine::log::error(std::string(answer) + " refused: " + *fault);
    return true;
}

// The board into the shared state, in the order the conversions need (the keyword is spelled
// from the stored letters and path). The answer was checked, so no conversion can fail.
void storeBoard(const std::vector<std::string>& boardletters, const std::vector<std::string>& words,
                const std::vector<std::string>& keywordpath,
                const std::optional<std::vector<std::string>>& extrawords, bool sortWords) {
    // setWords returns the upper-case list and also sets maxWordLength from it. The extra words
    // below go through toUpper directly, so they leave that length alone.
    Globals.words = Globals.setWords(words);
    // The extra words are judged like the shown ones, so they are kept in upper case too;
    // an answer without them gives the board none.
    Globals.extrawords.clear();
    for (const auto& w : extrawords.value_or(std::vector<std::string>{}))
        Globals.extrawords.push_back(text::toUpper(w));
    // Sorting follows the upper-casing, so ties are compared in the form that is kept. The
    // tutorial passes false and keeps the server's order.
    if (sortWords) sortLongestFirst(Globals.words);
    Globals.boardletters = Globals.setBoardLetters(boardletters);
    Globals.keywordpath = Globals.setKeywordPath(keywordpath).value_or(std::vector<int>{});
    Globals.setKeyword();
}

// Moves the levels out of the answer, so a caller may read only its other fields afterwards.
void storeClassicGame(protocol::JoinClassicResponse& answer) {
    Globals.setClassicGames(std::move(answer.classic_games));
    Globals.CLMaxLevels = answer.classic_roundcount;
}

}  // namespace

// The answer's own counts and rules are tested before the levels, which cost the most to check.
Fault classicAnswerFault(const protocol::JoinClassicResponse& a) {
    if (!a.classic_games || a.classic_games->empty()) return "it holds no level";
    const auto levels = a.classic_games->size();
    if (levels > kMaxClassicLevels)
        return "it holds " + std::to_string(levels) + " levels, more than " +
               std::to_string(kMaxClassicLevels);
    // The round count may be smaller than the number of levels but not larger: with 3 levels, 1 to
    // 3 pass and 4 is refused.
    if (a.classic_roundcount < 1 || static_cast<std::size_t>(a.classic_roundcount) > levels)
        return "its round count " + std::to_string(a.classic_roundcount) + " does not fit its " +
               std::to_string(levels) + " levels";
    const std::pair<const char*, int> rules[] = {
        {"classic_boardtime", a.classic_boardtime},
        {"classic_targetbonus", a.classic_targetbonus},
        {"classic_wordbonus", a.classic_wordbonus},
        {"classic_rarebonus", a.classic_rarebonus},
        {"classic_timebonus", a.classic_timebonus},
        {"classic_gameendmincoins", a.classic_gameendmincoins},
        {"classic_gameendmaxcoins", a.classic_gameendmaxcoins}};
    for (const auto& [name, value] : rules)
        if (value < 0) return std::string(name) + " is " + std::to_string(value);
    // The message counts levels from 1, so a fault in index 0 reads "level 1".
    for (std::size_t i = 0; i < levels; ++i)
        if (auto fault = levelFault((*a.classic_games)[i]))
            return "level " + std::to_string(i + 1) + ": " + *fault;
    return std::nullopt;
}

// Shared by the contest, practice and tutorial checks. Once it passes, each id in the keyword path
// has a one-letter cell behind it, which setKeyword needs to spell the whole keyword.
Fault boardFault(const std::vector<std::string>& boardletters,
                 const std::vector<std::string>& words,
                 const std::vector<std::string>& keywordpath) {
    if (boardletters.size() != static_cast<std::size_t>(kBoardCells))
        return "the board has " + std::to_string(boardletters.size()) + " letters, not 19";
    if (auto fault = cellsFault(boardletters, 1, "board cell")) return fault;
    if (words.empty()) return "the board has no words";
    // The longest word allowed has as many letters as the board has cells.
    if (auto fault = wordListFault(words, kMaxBoardWords, kBoardCells, "the board")) return fault;
    return boardPathFault(keywordpath, "the keyword path");
}

Fault extraWordsFault(const std::optional<std::vector<std::string>>& words) {
    if (!words) return std::nullopt;
    return wordListFault(*words, kMaxExtraWords, kBoardCells, "the board's extra word list");
}

// The board is judged only in the RUNNING state, the same condition under which applyContestJoin
// stores it. The two conditions must change together, or an unchecked board could be stored.
Fault contestAnswerFault(const protocol::JoinResponse& a) {
    if (auto fault = timesFault(a)) return fault;
    if (a.playername && text::utf16Length(*a.playername) > kMaxNameLength)
        return "the leader's name is longer than " + std::to_string(kMaxNameLength);
    if (a.state == "RUNNING") return practiceAnswerFault(a);
    return std::nullopt;
}

// The times are not looked at, and applyPracticeJoin does not store them.
Fault practiceAnswerFault(const protocol::JoinResponse& a) {
    if (auto fault = boardFault(a.boardletters, a.words, a.keywordpath)) return fault;
    return extraWordsFault(a.extrawords);
}

// The board comes first because spell reads its letters by the ids of each path. An answer with no
// tutorial words and no paths passes.
Fault tutorialAnswerFault(const protocol::tutorialResponse& a) {
    if (auto fault = boardFault(a.boardletters, a.words, a.keywordpath)) return fault;
    if (auto fault = extraWordsFault(a.extrawords)) return fault;
    if (a.tutorialWords.size() > kMaxBoardWords)
        return std::to_string(a.tutorialWords.size()) + " tutorial words, more than " +
               std::to_string(kMaxBoardWords);
    // Word i belongs to path i, so the loop can index both lists with one counter only when their
    // sizes agree.
    if (a.tutorialWords.size() != a.tutorialPaths.size())
        return std::to_string(a.tutorialWords.size()) + " tutorial words have " +
               std::to_string(a.tutorialPaths.size()) + " paths";
    for (std::size_t i = 0; i < a.tutorialWords.size(); ++i) {
        const std::string& word = a.tutorialWords[i];
        const auto& path = a.tutorialPaths[i].path;
        if (path.empty()) return "tutorial word " + quoted(word) + " has no path";
        if (auto fault = boardPathFault(path, "the path of " + quoted(word))) return fault;
        const std::string spelled = spell(a.boardletters, path);
        // This also refuses an empty tutorial word, since its path has at least one cell and so
        // spells at least one letter.
        if (spelled != text::toUpper(word))
            return "the path of " + quoted(word) + " spells " + quoted(spelled);
    }
    return std::nullopt;
}

// Starts a new classic game. The answer is taken by value, so its levels can be moved into the
// shared state instead of copied.
bool applyClassicJoin(protocol::JoinClassicResponse answer) {
    if (refused(classicAnswerFault(answer), "Classic join answer")) return false;
    storeClassicGame(answer);
    Globals.CLBoardTime = answer.classic_boardtime;
    Globals.CLTARGETPTS = answer.classic_targetbonus;
    Globals.CLBONUSPTS = answer.classic_wordbonus;
    Globals.CLRAREPTS = answer.classic_rarebonus;
    Globals.CLTIMEPTS = answer.classic_timebonus;
    Globals.CLGameEndMinCoins = answer.classic_gameendmincoins;
    Globals.CLGameEndMaxCoins = answer.classic_gameendmaxcoins;
    // A new game begins at the first level without points. applyClassicResume leaves both values
    // alone, and ClGetGame reads them from the store after it.
    Globals.CLcurrentLevel = 0;
    Globals.CLprevPoints = 0;
    return true;
}

bool applyClassicResume(protocol::JoinClassicResponse answer) {
    if (refused(classicAnswerFault(answer), "Saved classic game")) return false;
    storeClassicGame(answer);
    return true;
}

bool applyContestJoin(const protocol::JoinResponse& a) {
    if (refused(contestAnswerFault(a), "Contest join answer")) return false;
    Globals.gameMode = Globals::GAMEMODES::MULTI;
    Globals.conquesttime = a.conquesttime;
    Globals.scoretime = a.scoretime;
    Globals.ranktime = a.ranktime;
    // Cannot overflow: timesFault has refused negative times and any sum beyond an int.
    Globals.timeSum = a.conquesttime + a.scoretime + a.ranktime;
    Globals.targetPoint = a.bestscore;
    Globals.targetPlayer = a.playername.value_or("");
    // In any other state the earlier board and elapsed time stay in Globals; only the mode, times
    // and target are replaced.
    if (a.state == "RUNNING") {
        storeBoard(a.boardletters, a.words, a.keywordpath, a.extrawords, true);
        Globals.elapsedtime = a.elapsedtime;
    }
    return true;
}

// Stores the board alone; the game mode and the contest's times and target keep their values.
bool applyPracticeJoin(const protocol::JoinResponse& a) {
    if (refused(practiceAnswerFault(a), "Practice join answer")) return false;
    storeBoard(a.boardletters, a.words, a.keywordpath, a.extrawords, true);
    return true;
}

bool applyTutorial(const protocol::tutorialResponse& a) {
    if (refused(tutorialAnswerFault(a), "Tutorial answer")) return false;
    // Before the board: maxWordLength is left to the board's words.
    Globals.wordsTutorialSelected = Globals.setWords(a.tutorialWords);
    // Neither this list nor wordsTutorialSelected is sorted, so path i still belongs to word i.
    Globals.tutorialSelectedPaths =
        Globals.setWordPaths(a.tutorialPaths).value_or(std::vector<std::vector<int>>{});
    storeBoard(a.boardletters, a.words, a.keywordpath, a.extrawords, false);
    return true;
}

void sortLongestFirst(std::vector<std::string>& words) {
    // Of equal length in A-Z order, so a list reads the same whatever order the server sent.
    std::sort(words.begin(), words.end(), [](const std::string& x, const std::string& y) {
        const auto lx = text::utf16Length(x), ly = text::utf16Length(y);
        // Longer words come first: CAT, HORSE, ANT becomes HORSE, ANT, CAT. Two equal words
        // compare false both ways, which std::sort requires.
        return lx != ly ? ly < lx : x < y;
    });
}

}  // namespace game
