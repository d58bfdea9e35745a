// Conversion of server data into the shapes of the shared state: upper-case word lists,
// integer cell paths, the keyword, the classic level records, the rack shuffle, and two
// small time helpers.
#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"
#include "game/state/WallClock.h"

namespace game {
namespace {

// Server text quoted in an error line, cut short so a huge entry cannot flood the log.
std::string shownEntry(std::string_view s) {
    constexpr std::size_t kMax = 40;
    std::string out;
    out.reserve(kMax + 5);
    out += '"';
    out.append(s.substr(0, kMax));
    out += '"';
    if (s.size() > kMax) out += "...";
    return out;
}

// The entries as cell numbers; none, with an error line naming `what`, at the first entry
// that is not a decimal integer.
std::optional<std::vector<int>> parseNumbers(const std::vector<std::string>& entries,
                                             std::string_view what) {
    std::vector<int> out;
    out.reserve(entries.size());
    for (const auto& e : entries) {
        const auto n = text::parseDecimal(e);
        if (!n) {
            engine::log::error(std::string(what) + " entry is not a number: " + shownEntry(e));
            return std::nullopt;
        }
        out.push_back(*n);
    }
    return out;
}

// Classic words of more than two characters become records without cells.
void fillClassicWords(std::vector<GlobalsTypes::CLWORD>& list,
                      const std::vector<std::string>& words) {
    list.clear();
    for (const auto& w : words) {
        if (text::utf16Length(w) <= 2) continue;
        list.push_back(GlobalsTypes::CLWORD{w, {}, false});
    }
}

}  // namespace

std::vector<std::string> BoardState::setWords(const std::vector<std::string>& words) {
    maxWordLength = 0;
    std::vector<std::string> out;
    out.reserve(words.size());
    for (const auto& w : words) {
        out.push_back(text::toUpper(w));
        const auto length = static_cast<long long>(text::utf16Length(w));
        if (length > maxWordLength) maxWordLength = static_cast<int>(length);
    }
    return out;
}

std::vector<std::string> BoardState::setBoardLetters(const std::vector<std::string>& letters) {
    std::vector<std::string> out;
    out.reserve(letters.size());
    for (const auto& l : letters) out.push_back(text::toUpper(l));
    return out;
}

std::optional<std::vector<int>> BoardState::setKeywordPath(const std::vector<std::string>& path) {
    return parseNumbers(path, "Keyword path");
}

void BoardState::setKeyword() {
    keyword = "";
    std::string result;
    for (const int cellId : keywordpath) {
        // The path comes from the server: an id off the board would read past the letters.
        if (cellId < 1 || cellId > 19 || static_cast<std::size_t>(cellId) > boardletters.size()) {
            engine::log::error("Keyword path id " + std::to_string(cellId) +
                               " is not on the board (" + std::to_string(boardletters.size()) +
                               " letters)");
            return;
        }
        result += boardletters[static_cast<std::size_t>(cellId - 1)];
    }
    keyword = std::move(result);
}

std::optional<std::vector<std::vector<int>>> BoardState::setWordPaths(
    const std::vector<protocol::PathResponse>& paths) {
    std::vector<std::vector<int>> out;
    out.reserve(paths.size());
    for (const auto& p : paths) {
        auto ids = parseNumbers(p.path, "Word path");
        if (!ids) return std::nullopt;
        out.push_back(std::move(*ids));
    }
    return out;
}

std::optional<std::vector<std::vector<int>>> BoardState::setWordPaths(
    const std::vector<std::vector<std::string>>& paths) {
    std::vector<std::vector<int>> out;
    out.reserve(paths.size());
    for (const auto& p : paths) {
        auto ids = parseNumbers(p, "Word path");
        if (!ids) return std::nullopt;
        out.push_back(std::move(*ids));
    }
    return out;
}

void ClassicState::setClassicGames(std::optional<std::vector<protocol::JoinClassicGame>> games) {
    classicGames = std::move(games);
}

void ClassicState::setClassicKeys(const std::optional<std::string>& keyword) {
    classic_letters.clear();
    if (!keyword) {
        engine::log::error("Classic level has no rack letters");
        return;
    }
    std::vector<std::string> letters = text::letters(*keyword);
    classic_letters = CLMix(letters);
}

std::vector<std::string> ClassicState::CLMix(std::vector<std::string>& letters) {
    // Each draw picks an index into the letters still left, in their order (the order a
    // seeded run has always produced). The k-th letter left is found in a Fenwick tree of
    // "still there" counts, so a rack of any length mixes in n log n steps, not n^2.
    const std::size_t n = letters.size();
    std::vector<int> tree(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        tree[i] += 1;
        if (const std::size_t up = i + (i & (~i + 1)); up <= n) tree[up] += tree[i];
    }
    std::size_t top = 1;
    while (top * 2 <= n) top *= 2;

    std::vector<std::string> result;
    result.reserve(n);
    auto& random = engine::Random::shared();
    for (std::size_t left = n; left > 0; --left) {
        int k = random.range(0, static_cast<int>(left));  // 0-based rank among those left
        std::size_t pos = 0;
        for (std::size_t step = top; step > 0; step /= 2) {
            if (pos + step <= n && tree[pos + step] <= k) {
                pos += step;
                k -= tree[pos];
            }
        }
        const std::size_t index = pos;  // 0-based position of the chosen letter
        result.push_back(std::move(letters[index]));
        for (std::size_t i = index + 1; i <= n; i += i & (~i + 1)) tree[i] -= 1;
    }
    letters.clear();
    return result;
}

void ClassicState::setClassicWords(const std::vector<std::string>& words) {
    fillClassicWords(classic_words, words);
}

void ClassicState::setClassicRareWords(const std::vector<std::string>& words) {
    fillClassicWords(classic_rarewords, words);
}

bool ClassicState::setClassicTargetWords(const std::vector<protocol::ClassicWord>& words) {
    classic_targetwords.clear();
    for (const auto& w : words) {
        CLWORD word{w.word.value_or(""), {}, false};
        word.indexes.reserve(w.indexes.size());
        for (const auto& entry : w.indexes) {
            const auto idx = text::parseDecimal(entry);
            if (!idx) {
                engine::log::error("Classic word cell is not a number: " + shownEntry(entry));
                return false;
            }
            word.indexes.push_back(GlobalsTypes::CLINDEXSATUS{*idx, false});
        }
        if (text::utf16Length(word.word) > 2) classic_targetwords.push_back(std::move(word));
    }
    return true;
}

void ClassicState::setClassicBoard(const std::vector<std::string>& letters) {
    CLBoardletters.clear();
    const long long cells = static_cast<long long>(ROWS) * COLS;
    for (std::size_t i = 0; i < letters.size() && static_cast<long long>(i) < cells; ++i) {
        std::string c = text::firstLetter(letters[i]);
        if (c.empty()) {
            // Keep entry i as cell i: an empty entry becomes a cell of no word.
            engine::log::error("Classic board entry " + std::to_string(i) +
                               " is empty; treated as a cell of no word");
            c.assign(1, '-');
        }
        const auto status = c == "-" ? CL_LETTER_STATUS::DISABLED : CL_LETTER_STATUS::UNREVEALED;
        CLBoardletters.push_back(CLLETTER{std::move(c), status});
    }
}

bool ClassicState::AllRevealed() {
    for (const auto& cell : CLBoardletters)
        if (cell.status == CL_LETTER_STATUS::UNREVEALED) return false;
    return true;
}

void Globals::TIMEOFFSET::Update(int val) {
    const long long magnitude = std::llabs(static_cast<long long>(val));
    if (magnitude > 5000 || magnitude < 500) return;
    // cnt is a public field; a value outside the three slots starts over at the first.
    if (cnt < 0 || cnt > 2) cnt = 0;
    offsetArr[static_cast<std::size_t>(cnt)] = val;
    cnt = (cnt + 1) % 3;
    currValue = (offsetArr[0] + offsetArr[1] + offsetArr[2]) / 3;
}

float Globals::getCurrTimeFromEpoch() {
    using namespace std::chrono;
    constexpr sys_days epoch = year{2016} / January / 12;
    const duration<double> elapsed = WallClock::now() - epoch;
    return static_cast<float>(elapsed.count());
}

}  // namespace game
