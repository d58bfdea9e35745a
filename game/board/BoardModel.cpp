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
                       std::string keyword)
    : letters_(std::move(letters)), words_(std::move(words)), keyword_(std::move(keyword)) {}

bool BoardModel::isWord(std::string_view word) const {
    return contains(words_, word);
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

bool BoardModel::allFound() const {
    return std::all_of(words_.begin(), words_.end(), [&](const auto& w) { return isFound(w); });
}

std::string BoardModel::letterAt(int id) const {
    if (id < 1 || static_cast<std::size_t>(id) > letters_.size()) return {};
    return letters_[static_cast<std::size_t>(id - 1)];
}

std::string BoardModel::wordOf(const std::vector<int>& ids) const {
    std::string w;
    for (int id : ids) w += letterAt(id);
    return w;
}

int BoardModel::wordPoints(std::string_view word) {
    int sum = 0;
    for (const auto& l : text::letters(word)) sum += letterPoints(l);
    return sum;
}

Verdict BoardModel::judge(std::string_view word) const {
    if (text::letters(word).size() < kMinWordLength) return Verdict::TooShort;
    if (!isWord(word)) return Verdict::NotAWord;
    return isFound(word) ? Verdict::AlreadyFound : Verdict::New;
}

Verdict BoardModel::submit(std::string_view word, int* points) {
    const Verdict v = judge(word);
    int scored = 0;
    if (v == Verdict::New) {
        found_.emplace_back(word);
        scored = wordPoints(word);
        score_ += scored;
    }
    if (points) *points = scored;
    return v;
}

}  // namespace game::board
