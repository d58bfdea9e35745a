#pragma once
// The part of every word game's rules that does not depend on the mode: a list of the words
// that count, which of them the player has found, and in what order. A guess is judged with
// one hash lookup.
//
//   classic::WordJudge judge({"CAT", "ACT", "COT"});
//   judge.judge("CAT");   // Outcome::New: the first time the word counts
//   judge.accept("CAT");  // marks it found
//   judge.judge("CAT");   // Outcome::AlreadyFound
//   judge.judge("TAC");   // Outcome::Invalid
//
// Words are compared exactly (case-sensitive, byte for byte). A word listed twice counts once;
// its position is that of its first entry.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game::classic {

class WordJudge {
  public:
    enum class Outcome { Invalid, AlreadyFound, New };

    WordJudge() = default;
    explicit WordJudge(const std::vector<std::string>& words);

    // What the guess would be, without changing anything.
    Outcome judge(std::string_view guess) const;
    // Marks a word of the list found. False (nothing changes) for a word outside the list or
    // one already found.
    bool accept(std::string_view guess);

    // The position of the word's first entry in the list given, if it is listed.
    std::optional<std::size_t> indexOf(std::string_view word) const;
    bool isFound(std::string_view word) const;

    // Distinct words of the list.
    std::size_t size() const { return entries_.size(); }
    // The words found so far, in the order they were accepted.
    const std::vector<std::string>& found() const { return found_; }

  private:
    struct Entry {
        std::size_t index;
        bool found;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    std::vector<std::string> found_;
};

}  // namespace game::classic
