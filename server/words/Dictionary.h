#pragma once
// The word lists of the game server, read from Debian's scowl lists.
//
// Scowl sorts English words by commonness into sizes 10, 20, 35, 40, 50, 55, 60, 70, 80
// and 95 (smaller = more common). The server reads the lists "english-words.N" (words of
// every English spelling) and "american-words.N" (American spellings) and keeps the plain
// words: only the letters a-z, 3 to 10 letters long (no proper names, abbreviations,
// contractions, possessives or accented words), minus the block list of offensive words.
// A word found in several lists keeps its smallest size. Words are kept in upper case,
// as the game compares them.
//
// Classes of words by size (see also the constants below):
//   basic  10-20  the most common words: learner and tutorial boards, the classic rack word
//   common 10-35  classic target words, board keywords
//   shown  10-50  the words a contest or solo board shows; classic racks form 15 or more
//   valid  10-70  every word the server accepts (the classic word lists; a board's shown
//                 words together with its extra words)
//   rare   55-70  classic rare words
// Sizes 80 and 95 (obscure and very obscure words) are not read unless asked for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/words/WordTrie.h"

namespace server::words {

inline constexpr int kBasicMaxSize = 20;
inline constexpr int kCommonMaxSize = 35;
inline constexpr int kRareMinSize = 55;
inline constexpr int kDefaultMaxSize = 70;
inline constexpr std::size_t kMinWordLength = 3;
inline constexpr std::size_t kMaxWordLength = 10;
inline constexpr const char* kDefaultWordsFolder = "/usr/share/dict/scowl";

inline constexpr bool isBasicSize(int size) {
    return size > 0 && size <= kBasicMaxSize;
}
inline constexpr bool isCommonSize(int size) {
    return size > 0 && size <= kCommonMaxSize;
}
inline constexpr bool isRareSize(int size) {
    return size >= kRareMinSize;
}

struct DictionaryOptions {
    std::string folder = kDefaultWordsFolder;
    // Lists of a larger size are not read.
    int maxSize = kDefaultMaxSize;
    // A file of further words to block (one word per line), on top of the built-in block
    // list; empty for none.
    std::string blockListFile;
};

class Dictionary {
  public:
    // An empty dictionary.
    Dictionary();

    // Reads the word lists of options.folder. Logs one error line and returns nothing when
    // the folder holds no readable word list or the given block list cannot be read; a
    // single unreadable list is logged and skipped.
    static std::optional<Dictionary> load(const DictionaryOptions& options = {});

    // A dictionary from (word, size) pairs, filtered by the same rules as the lists.
    static Dictionary fromWords(const std::vector<std::pair<std::string, int>>& words,
                                const std::vector<std::string>& blocked);

    std::size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }

    // The words in ascending order, upper case; index i matches sizeAt(i) and the word
    // indexes of the trie.
    const std::vector<std::string>& words() const { return words_; }
    int sizeAt(std::size_t index) const { return index < sizes_.size() ? sizes_[index] : 0; }

    // The scowl size of a word (any case), or 0 when it is not a word of the dictionary.
    int sizeOf(std::string_view word) const;
    bool contains(std::string_view word) const { return sizeOf(word) != 0; }

    // True when the word (any case) is blocked.
    bool isBlocked(std::string_view word) const;

    const WordTrie& trie() const { return trie_; }

    // The largest scowl size read.
    int maxSize() const { return maxSize_; }

  private:
    void build(std::vector<std::pair<std::string_view, std::uint8_t>> entries);

    std::vector<std::string> words_;
    std::vector<std::uint8_t> sizes_;
    std::vector<std::string> blocked_;  // lower case, sorted
    WordTrie trie_;
    int maxSize_ = 0;
};

// The block list compiled into the server (lower case, sorted, no duplicates).
const std::vector<std::string>& builtinBlockList();

// Parses block list text: one word per line; blank lines and lines starting with '#' are
// skipped; words are trimmed and lower-cased. Sorted, no duplicates.
std::vector<std::string> parseBlockList(std::string_view text);

// Upper-case ASCII copy of a word.
std::string toUpperWord(std::string_view word);

}  // namespace server::words
