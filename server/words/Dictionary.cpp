/*
 * Builds a word dictionary from word-list files or from words given in memory, and answers which
 * list size a word belongs to. Both ways first prepare the sorted, lower-case block list, because
 * candidates are checked against it as they are collected. The survivors go to build as (word,
 * size) pairs, which become parallel arrays of upper-case words and sizes plus a trie over the
 * words. Filtering therefore works in lower case and lookup in upper case.
 */
#include "server/words/Dictionary.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace server::words {

namespace detail {
// The text of the built-in block list (generated from data/blocklist.txt at build time).
std::string_view builtinBlockListText();
}  // namespace detail

namespace {

// Accepts only a-z, so words with capitals, apostrophes or accents are dropped. This also keeps
// every letter of a stored word within the 26 steps, 0 to 25, that sizeOf takes through the trie.
bool isPlainWord(std::string_view w) {
    if (w.size() < kMinWordLength || w.size() > kMaxWordLength) return false;
    for (char c : w) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

std::string toLowerAscii(std::string_view w) {
    std::string out(w);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The binary search needs a list sorted by plain byte order and a word already in lower case.
// std::less<> compares the string_view with the strings directly, without building a temporary
// string.
bool onList(const std::vector<std::string>& sorted, std::string_view lower) {
    return std::binary_search(sorted.begin(), sorted.end(), lower, std::less<>{});
}

// The scowl size of a list file name we read ("english-words.35" gives 35), or 0.
int listSize(const std::string& name) {
    // The whole rest of the name must be a number from 1 to 100: "english-words.35x" and
    // "english-words.101" both give 0. The upper limit also lets load store the size in eight
    // bits.
    static constexpr std::string_view kPrefixes[] = {"english-words.", "american-words."};
    for (std::string_view prefix : kPrefixes) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* begin = name.data() + prefix.size();
        const char* end = name.data() + name.size();
        int size = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, size);
        if (ec != std::errc{} || ptr != end || size <= 0 || size > 100) return 0;
        return size;
    }
    return 0;
}

// Word lists are a few megabytes at most; anything far larger is not a word list.
constexpr std::uintmax_t kMaxListBytes = 64u << 20;

// Reads a regular file whole; false for anything else (a folder, a missing file, a read
// error, a file larger than kMaxListBytes).
bool readWholeFile(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
    const std::uintmax_t length = std::filesystem::file_size(path, ec);
    if (ec || length > kMaxListBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(static_cast<std::size_t>(length));
    // A file that shrank after its size was taken makes the read come up short, which counts as a
    // failure. The buffer is already resized by then, so its content means nothing when the result
    // is false.
    if (length > 0 && !in.read(out.data(), static_cast<std::streamsize>(length))) return false;
    return true;
}

// Calls f(line) for each line of text, without the line break (LF or CRLF).
template <class F>
void forEachLine(std::string_view text, F&& f) {
    // A final line break adds no empty line: "a\nb\n" gives "a" and "b". Blank lines in between
    // are passed on as empty views.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        pos = end + 1;
    }
}

}  // namespace

std::string toUpperWord(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::vector<std::string> parseBlockList(std::string_view text) {
    std::vector<std::string> words;
    forEachLine(text, [&](std::string_view line) {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        // Trimming comes first, so an indented # still starts a comment. A # later in the line
        // does not: "word # note" is kept whole as one entry.
        if (line.empty() || line.front() == '#') return;
        words.push_back(toLowerAscii(line));
    });
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

const std::vector<std::string>& builtinBlockList() {
    // Parsed once, on the first call; the reference stays valid afterwards, and load copies the
    // list before adding to it.
    static const std::vector<std::string> list = parseBlockList(detail::builtinBlockListText());
    return list;
}

Dictionary::Dictionary() = default;

std::optional<Dictionary> Dictionary::load(const DictionaryOptions& options) {
    namespace fs = std::filesystem;
    Dictionary dict;
    dict.blocked_ = builtinBlockList();
    if (!options.blockListFile.empty()) {
        std::string text;
        // Unlike an unreadable word list, which is skipped, this stops the load: going on would
        // let in words the caller asked to block.
        if (!readWholeFile(options.blockListFile, text)) {
            engine::log::error("words: cannot read the block list " + options.blockListFile);
            return std::nullopt;
        }
        const std::vector<std::string> extra = parseBlockList(text);
        dict.blocked_.insert(dict.blocked_.end(), extra.begin(), extra.end());
        // Appending broke the order that onList relies on, so the list is sorted again before any
        // word is checked against it.
        std::sort(dict.blocked_.begin(), dict.blocked_.end());
        dict.blocked_.erase(std::unique(dict.blocked_.begin(), dict.blocked_.end()),
                            dict.blocked_.end());
    }

    std::error_code ec;
    fs::directory_iterator it(options.folder, ec);
    if (ec) {
        engine::log::error("words: cannot open the word folder " + options.folder + ": " +
                           ec.message());
        return std::nullopt;
    }
    std::vector<std::pair<fs::path, int>> lists;
    // A failed increment turns the iterator into the end iterator, so an error can look like a
    // finished folder. Only the check of ec after the loop tells them apart.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const int size = listSize(it->path().filename().string());
        if (size > 0 && size <= options.maxSize) lists.emplace_back(it->path(), size);
    }
    if (ec) {
        engine::log::error("words: cannot list the word folder " + options.folder + ": " +
                           ec.message());
        return std::nullopt;
    }
    // Directory order is unspecified; sorting makes the lists read, and any errors logged, in a
    // repeatable order.
    std::sort(lists.begin(), lists.end());

    // The texts stay in memory until the words are built, so entries can point into them.
    std::vector<std::string> texts(lists.size());
    // These views need texts to keep its length from here on: growing the vector could move short
    // strings and leave views into them dangling.
    std::vector<std::pair<std::string_view, std::uint8_t>> entries;
    entries.reserve(150000);
    int listsRead = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Plain variables rather than a structured binding, which lambdas of older
        // compilers cannot capture.
        const std::filesystem::path& path = lists[i].first;
        const int size = lists[i].second;
        if (!readWholeFile(path, texts[i])) {
            engine::log::error("words: cannot read the word list " + path.string());
            continue;
        }
        ++listsRead;
        // Holds the largest size actually read, not the limit asked for: lists 35 and 50 under a
        // limit of 60 give 50.
        dict.maxSize_ = std::max(dict.maxSize_, size);
        const auto listSize =
            static_cast<std::uint8_t>(size);  // clang before 16 cannot capture a binding
        forEachLine(texts[i], [&](std::string_view line) {
            if (!isPlainWord(line) || onList(dict.blocked_, line)) return;
            entries.emplace_back(line, listSize);
        });
    }
    // Also reached when matching lists exist but none could be read.
    if (listsRead == 0) {
        engine::log::error("words: no word list in " + options.folder);
        return std::nullopt;
    }
    dict.build(std::move(entries));
    engine::log::info("words: " + std::to_string(dict.size()) + " words from " +
                      std::to_string(listsRead) + " lists in " + options.folder);
    return dict;
}

Dictionary Dictionary::fromWords(const std::vector<std::pair<std::string, int>>& words,
                                 const std::vector<std::string>& blocked) {
    Dictionary dict;
    dict.blocked_.reserve(blocked.size());
    for (const auto& b : blocked) dict.blocked_.push_back(toLowerAscii(b));
    std::sort(dict.blocked_.begin(), dict.blocked_.end());
    dict.blocked_.erase(std::unique(dict.blocked_.begin(), dict.blocked_.end()),
                        dict.blocked_.end());
    std::vector<std::pair<std::string_view, std::uint8_t>> entries;
    for (const auto& [word, size] : words) {
        // Sizes must fit eight bits and stay above 0: 256 would wrap to 0, which sizeOf returns
        // for an unknown word.
        if (size <= 0 || size > 255) continue;
        if (!isPlainWord(word) || onList(dict.blocked_, word)) continue;
        entries.emplace_back(word, static_cast<std::uint8_t>(size));
        dict.maxSize_ = std::max(dict.maxSize_, size);
    }
    dict.build(std::move(entries));
    return dict;
}

void Dictionary::build(std::vector<std::pair<std::string_view, std::uint8_t>> entries) {
    // Sorting by (word, size) puts the smallest size of a repeated word first. The words
    // are lower case here; upper-casing a-z keeps their order.
    std::sort(entries.begin(), entries.end());
    words_.clear();
    sizes_.clear();
    words_.reserve(entries.size());
    sizes_.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With ("cat", 35) and ("cat", 50) sorted in that order, the second is skipped and "cat"
        // keeps 35.
        if (i > 0 && entries[i].first == entries[i - 1].first) continue;
        words_.push_back(toUpperWord(entries[i].first));
        sizes_.push_back(entries[i].second);
    }
    // The trie gives back positions in words_, which sizeOf uses to find the size, so words_,
    // sizes_ and trie_ must always be rebuilt together.
    trie_ = WordTrie(words_);
}

int Dictionary::sizeOf(std::string_view word) const {
    if (word.size() < kMinWordLength || word.size() > kMaxWordLength) return 0;
    WordTrie::NodeId node = WordTrie::kRoot;
    for (char c : word) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        node = trie_.child(node, c - 'A');
        if (node == WordTrie::kNone) return 0;
    }
    // The letters may end on a node that is only the beginning of longer words; its index is
    // negative and the answer is 0.
    const std::int32_t index = trie_.word(node);
    return index >= 0 ? sizeAt(static_cast<std::size_t>(index)) : 0;
}

bool Dictionary::isBlocked(std::string_view word) const {
    // Blocked words never enter the dictionary, so sizeOf gives 0 for them as for unknown words;
    // this call tells the two apart.
    return onList(blocked_, toLowerAscii(word));
}

}  // namespace server::words
