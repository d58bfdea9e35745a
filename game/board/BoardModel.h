#pragma once
// The rules of a hexagonal board as a plain model, shared by the contest, practice and
// tutorial scene drivers: the board's shown words, its extra words (words of the board that
// score but have no word row) and keyword, the words found so far, the score of a word by
// its letters' points, judging a traced word, and what a hint shows of a word.
// It holds no engine objects; the scripts turn its verdicts into sounds, flashes and rows.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game::board {

// Points of one board letter: E T A O I N S H R 1, D L 2, M W F C U G Y P 3, B V K 4,
// J X Q Z 5; any other text (several letters, a lower-case or foreign letter, "") 1.
int letterPoints(std::string_view letter);

// A word masked for a hint row: every letter at a 0-based position i with i mod 3 = 2
// becomes "_" (HOUSE -> HO_SE, TRAVELS -> TR_VE_S; one or two letters stay as they are).
// Works on characters, so a multi-byte letter is replaced by one "_".
std::string maskWord(std::string_view word);

// Whether `list` holds `w`.
inline bool contains(const std::vector<std::string>& list, std::string_view w) {
    for (const auto& s : list)
        if (s == w) return true;
    return false;
}

// Index 0..25 of a capital A to Z, or -1 for anything else.
int letterIndex(std::string_view letter);

// Every trace that spells `typed` (letters compared without case), as 1-based cell ids:
// consecutive cells neighbours by `neighbours` (0-based cell index -> the cell and its
// neighbours, as Globals.possiblePaths), no cell twice, at most `maxCells` cells. `letters`
// are the 19 board letters, index = cell id - 1. In reading order of their cells. At most
// `maxTraces` + 1 are listed (more than `maxTraces` means "very many": a board of one letter
// repeated has hundreds of thousands).
std::vector<std::vector<int>> tracesSpelling(const std::vector<std::string>& letters,
                                             const std::map<int, std::vector<int>>& neighbours,
                                             std::string_view typed, std::size_t maxCells = 10,
                                             std::size_t maxTraces = 1000);
// The cells every one of `traces` begins with (all of a single trace; none for no trace).
std::vector<int> commonStart(const std::vector<std::vector<int>>& traces);

enum class Verdict {
    New,           // a word of the board not found before: it scores
    AlreadyFound,  // a word of the board found earlier in this game
    NotAWord,      // long enough but not one of the board's words
    TooShort,      // fewer letters than a word needs
};

class BoardModel {
  public:
    // Words shorter than this are never judged as words.
    static constexpr std::size_t kMinWordLength = 3;

    BoardModel() = default;
    // `letters`: the 19 board letters (index = cell id - 1); `words`: the board's shown words
    // in upper case; `keyword`: the longest word, spelled along the keyword path;
    // `extraWords`: words that also count, in any case (upper-cased here; empty ones, repeats
    // and shown words are dropped: a shown word is never extra).
    BoardModel(std::vector<std::string> letters, std::vector<std::string> words,
               std::string keyword, const std::vector<std::string>& extraWords = {});

    const std::vector<std::string>& letters() const { return letters_; }
    // The shown words, in board order.
    const std::vector<std::string>& words() const { return words_; }
    const std::vector<std::string>& extraWords() const { return extra_; }
    // Every word found, shown or extra, in the order found.
    const std::vector<std::string>& foundWords() const { return found_; }
    // How many of the shown words have been found.
    std::size_t shownFound() const { return words_.size() - remainingWords().size(); }
    const std::string& keyword() const { return keyword_; }
    // Points of every word found, or the score adopted since and the points found after it.
    int score() const { return score_; }
    // Takes `score` as the score (the game server's count of the same words).
    void adoptScore(int score) { score_ = score; }

    // One of the shown words.
    bool isWord(std::string_view word) const;
    bool isExtra(std::string_view word) const;
    bool isFound(std::string_view word) const;
    // The shown words not found yet, in board order.
    std::vector<std::string> remainingWords() const;
    // Every shown word has been found (extra words are never needed for it).
    bool allFound() const;

    // The letter of cell `id` (1..19), or "" for an id the board does not have.
    std::string letterAt(int id) const;
    // The word spelled by the cells `ids` in order (ids the board lacks add nothing).
    std::string wordOf(const std::vector<int>& ids) const;
    // The sum of the points of the word's letters.
    static int wordPoints(std::string_view word);

    // What `word` would be, without changing anything.
    Verdict judge(std::string_view word) const;
    // Judges `word`, shown or extra alike; a new word is added to the found words and its
    // points to the score. Returns the verdict and, through `points`, what the word scored
    // (0 unless new).
    Verdict submit(std::string_view word, int* points = nullptr);

  private:
    std::vector<std::string> letters_, words_, extra_, found_;
    std::string keyword_;
    int score_ = 0;
};

}  // namespace game::board
