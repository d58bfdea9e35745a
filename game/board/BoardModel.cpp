/*
 * Searches a board for the cell paths that spell a typed word, and keeps the found words and score
 * of one game. The search is a depth-first walk over the neighbour map, capped so that repetitive
 * boards stay affordable. Submitting a word judges it first, and only a new one changes the found
 * list and the score. Words are compared exactly, so callers pass them in the upper case the lists
 * use.
 */
#include "game/board/BoardModel.h"

#include <algorithm>
#include <utility>

#include "game/state/Text.h"
#include "protocol/LetterPoints.h"

namespace game::board {

int letterPoints(std::string_view letter) {
    // A cell holds one letter; anything else (empty, several characters) is worth 1.
    return letter.size() == 1 ? protocol::letterPoints(letter[0]) : 1;
}

namespace {

// Folds only a to z. A cell holding several bytes, such as an accented letter, or nothing at all
// never matches a typed character.
bool sameLetter(const std::string& cell, char typed) {
    if (cell.size() != 1) return false;
    const auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return up(cell[0]) == up(typed);
}

// Backtracking search: `trace` is the path so far and its length picks the next typed character.
// Each cell pushed is popped again after its branch, so the caller gets `trace` back unchanged.
void extendTraces(const std::vector<std::string>& letters,
                  const std::map<int, std::vector<int>>& neighbours, std::string_view typed,
                  std::vector<int>& trace, std::vector<std::vector<int>>& out, std::size_t limit) {
    // Tested on every entry, so once the list is full the remaining branches return at once
    // instead of searching on.
    if (out.size() >= limit) return;
    if (trace.size() == typed.size()) {
        out.push_back(trace);
        return;
    }
    const char next = typed[trace.size()];
    auto tryCell = [&](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= letters.size()) return;
        const int id = index + 1;
        // Besides stopping loops, this rejects the current cell itself, which its own neighbour
        // list contains.
        if (std::find(trace.begin(), trace.end(), id) != trace.end()) return;
        if (!sameLetter(letters[static_cast<std::size_t>(index)], next)) return;
        trace.push_back(id);
        extendTraces(letters, neighbours, typed, trace, out, limit);
        trace.pop_back();
    };
    if (trace.empty()) {
        for (int i = 0; i < static_cast<int>(letters.size()); ++i) tryCell(i);
        return;
    }
    // The trace holds 1-based ids while the map is keyed by 0-based index, hence the - 1.
    const auto it = neighbours.find(trace.back() - 1);
    if (it == neighbours.end()) return;
    // Sorted in a copy because the map is const; ascending order makes the traces come out in
    // reading order whatever the order of the map's lists.
    std::vector<int> around = it->second;
    std::sort(around.begin(), around.end());
    for (int index : around) tryCell(index);
}

}  // namespace

std::vector<std::vector<int>> tracesSpelling(const std::vector<std::string>& letters,
                                             const std::map<int, std::vector<int>>& neighbours,
                                             std::string_view typed, std::size_t maxCells,
                                             std::size_t maxTraces) {
    std::vector<std::vector<int>> out;
    // The size is in bytes, one per cell, as the search consumes one byte of `typed` for each
    // cell.
    if (typed.empty() || typed.size() > maxCells) return out;
    std::vector<int> trace;
    // One more than the maximum, so the caller can tell exactly 1000 traces from more than 1000.
    extendTraces(letters, neighbours, typed, trace, out, maxTraces + 1);
    return out;
}

// Starts from the first trace and can only shrink: {3, 4, 5} and {3, 4, 9} leave {3, 4}.
std::vector<int> commonStart(const std::vector<std::vector<int>>& traces) {
    if (traces.empty()) return {};
    std::vector<int> common = traces.front();
    for (const auto& t : traces) {
        std::size_t n = 0;
        while (n < common.size() && n < t.size() && common[n] == t[n]) ++n;
        common.resize(n);
    }
    return common;
}

std::string maskWord(std::string_view word) {
    std::string out;
    const auto chars = text::letters(word);
    for (std::size_t i = 0; i < chars.size(); ++i)
        out += (i % 3 == 2) ? std::string("_") : chars[i];
    return out;
}

int letterIndex(std::string_view letter) {
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return -1;
    return letter[0] - 'A';
}

BoardModel::BoardModel(std::vector<std::string> letters, std::vector<std::string> words,
                       std::string keyword, const std::vector<std::string>& extraWords)
    : letters_(std::move(letters)), words_(std::move(words)), keyword_(std::move(keyword)) {
    for (const auto& w : extraWords) {
        // Upper-casing comes before the checks, so "cat" and "CAT" count as one repeat. The shown
        // words are compared as passed in and are not upper-cased here.
        std::string up = text::toUpper(w);
        if (!up.empty() && !contains(words_, up) && !contains(extra_, up))
            extra_.push_back(std::move(up));
    }
}

bool BoardModel::isWord(std::string_view word) const {
    return contains(words_, word);
}

bool BoardModel::isExtra(std::string_view word) const {
    return contains(extra_, word);
}

bool BoardModel::isFound(std::string_view word) const {
    return contains(found_, word);
}

std::vector<std::string> BoardModel::remainingWords() const {
    std::vector<std::string> out;
    for (const auto& w : words_)
        if (!isFound(w)) out.push_back(w);
    return out;
}

// True for a board without shown words, since there is nothing left to find.
bool BoardModel::allFound() const {
    return std::all_of(words_.begin(), words_.end(), [&](const auto& w) { return isFound(w); });
}

std::string BoardModel::letterAt(int id) const {
    // The lower bound is tested first, so zero or a negative id never reaches the unsigned cast.
    if (id < 1 || static_cast<std::size_t>(id) > letters_.size()) return {};
    return letters_[static_cast<std::size_t>(id - 1)];
}

std::string BoardModel::wordOf(const std::vector<int>& ids) const {
    std::string w;
    for (int id : ids) w += letterAt(id);
    return w;
}

// Sums by character, not by byte: CAT is 3 + 1 + 1 = 5, and a two-byte letter adds 1 once.
int BoardModel::wordPoints(std::string_view word) {
    int sum = 0;
    for (const auto& l : text::letters(word)) sum += letterPoints(l);
    return sum;
}

// Length is tested first, so a listed word of two letters is still TooShort. The found list is
// consulted only for words the board knows.
Verdict BoardModel::judge(std::string_view word) const {
    if (text::letters(word).size() < kMinWordLength) return Verdict::TooShort;
    if (!isWord(word) && !isExtra(word)) return Verdict::NotAWord;
    return isFound(word) ? Verdict::AlreadyFound : Verdict::New;
}

// The points are added to whatever the score is now, including an adopted one. Submitting the same
// word again gives AlreadyFound and leaves the score alone.
Verdict BoardModel::submit(std::string_view word, int* points) {
    const Verdict v = judge(word);
    int scored = 0;
    if (v == Verdict::New) {
        found_.emplace_back(word);
        scored = wordPoints(word);
        score_ += scored;
    }
    // Written for every verdict, so a refused word reports 0 rather than leaving the caller's old
    // value.
    if (points) *points = scored;
    return v;
}

}  // namespace game::board
