/*
 * Keeps the listed words in a map from word to list position and found flag, plus a vector of the
 * accepted words. After construction only accept changes state, and it updates flag and vector
 * together so that they agree.
 */
#include "game/classic/WordJudge.h"

namespace game::classic {

WordJudge::WordJudge(const std::vector<std::string>& words) {
    entries_.reserve(words.size());
    // try_emplace leaves an existing entry alone. For CAT, CAT, ACT the size is 2 but ACT keeps
    // index 2, so an index can reach size().
    for (std::size_t i = 0; i < words.size(); ++i) entries_.try_emplace(words[i], Entry{i, false});
}

WordJudge::Outcome WordJudge::judge(std::string_view guess) const {
    const auto it = entries_.find(guess);
    if (it == entries_.end()) return Outcome::Invalid;
    return it->second.found ? Outcome::AlreadyFound : Outcome::New;
}

bool WordJudge::accept(std::string_view guess) {
    const auto it = entries_.find(guess);
    if (it == entries_.end() || it->second.found) return false;
    it->second.found = true;
    found_.push_back(it->first);
    return true;
}

std::optional<std::size_t> WordJudge::indexOf(std::string_view word) const {
    const auto it = entries_.find(word);
    if (it == entries_.end()) return std::nullopt;
    return it->second.index;
}

bool WordJudge::isFound(std::string_view word) const {
    const auto it = entries_.find(word);
    return it != entries_.end() && it->second.found;
}

}  // namespace game::classic
