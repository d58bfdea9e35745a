/*
 * Draws letter boards from a seed, finds the dictionary words that can be traced over neighbouring
 * cells, and looks for a board that satisfies the rule of the requested kind. Each draw takes the
 * same path: letters are picked under caps, a trie search returns dictionary indexes, and
 * makeBoard splits these into shown and extra words, picks the keyword and sets meetsQuality. Up
 * to kMaxAttempts draws are made, and the best failing one serves when none qualifies. One
 * SeededRandom runs through all attempts of a call, so adding, dropping or reordering a random
 * call changes the boards a seed gives.
 */
#include "server/hex/BoardGenerator.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"

namespace server::hex {

namespace {

// Letter frequencies of English text, in hundredths of a percent, A to Z.
constexpr std::array<int, 26> kLetterWeights = {812, 149, 271, 432, 1202, 230, 203, 592, 731,
                                                10,  69,  398, 261, 695,  768, 182, 11,  602,
                                                628, 910, 288, 111, 209,  17,  211, 7};
// With at most one scarce letter per board, 22 * 3 + 1 = 67 letters can be drawn, so the weights
// cannot all reach 0 on a board whose cells fit the 32-bit mask of findEntries.
constexpr int kMaxSameLetter = 3;

bool isScarce(int letter) {
    return letter == 'J' - 'A' || letter == 'Q' - 'A' || letter == 'X' - 'A' || letter == 'Z' - 'A';
}

// The search turns letters into trie indexes by subtracting 'A', so anything outside A-Z, lower
// case included, has to be refused first.
bool isBoard(std::string_view letters) {
    if (letters.size() != kCellCount) return false;
    return std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The A-Z tie-break leaves no two different words equal, so std::sort, which is not stable, still
// gives one fixed order.
bool longestFirst(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() > b.size();
    return a < b;
}

}  // namespace

// Learner and Tutorial use one limit for shown words and keyword, so each shown word can become
// the keyword. The Contest and Solo rule has two, so a word may be shown yet be above the keyword
// limit.
QualityRule qualityRule(BoardKind kind) {
    switch (kind) {
        case BoardKind::Learner:
            return {words::kBasicMaxSize, words::kBasicMaxSize, 20, 5, 1};
        case BoardKind::Tutorial:
            return {words::kBasicMaxSize, words::kBasicMaxSize, 15, 5, 1};
        case BoardKind::Contest:
        case BoardKind::Solo:
        default:
            return {kShownMaxSize, words::kCommonMaxSize, 45, 7, kContestChoices};
    }
}

std::string Board::letters() const {
    std::string out;
    // An empty cell becomes '?' so that string positions still match cell numbers; isBoard then
    // refuses such a string.
    for (const std::string& cell : boardletters) out += cell.empty() ? '?' : cell[0];
    return out;
}

BoardGenerator::BoardGenerator(const words::Dictionary& dictionary) : dict_(dictionary) {}

std::vector<std::uint32_t> BoardGenerator::findEntries(std::string_view letters,
                                                       int maxSize) const {
    std::vector<std::uint32_t> found;
    if (!isBoard(letters)) return found;
    const words::WordTrie& trie = dict_.trie();
    // Depth-first from every cell, following only trie nodes, so the walk stops as soon as
    // the traced letters begin no word.
    auto walk = [&](auto&& self, int cell, words::WordTrie::NodeId node, int depth,
                    std::uint32_t used) -> void {
        const std::int32_t word = trie.word(node);
        // Checked before the depth limit below, so a word of exactly kMaxTrace letters is still
        // recorded.
        if (word >= 0 && depth >= static_cast<int>(words::kMinWordLength) &&
            dict_.sizeAt(static_cast<std::size_t>(word)) <= maxSize) {
            found.push_back(static_cast<std::uint32_t>(word));
        }
        if (depth >= kMaxTrace || !trie.hasChildren(node)) return;
        for (int next : neighbours(cell)) {
            // Bit n of `used` marks cell n as part of the current trace. The mask is passed by
            // value, so stepping back needs no undo.
            if ((used & (1u << next)) != 0) continue;
            const auto child = trie.child(node, letters[next] - 'A');
            if (child == words::WordTrie::kNone) continue;
            self(self, next, child, depth + 1, used | (1u << next));
        }
    };
    for (int cell = 0; cell < kCellCount; ++cell) {
        const auto node = trie.child(words::WordTrie::kRoot, letters[cell] - 'A');
        if (node != words::WordTrie::kNone) walk(walk, cell, node, 1, 1u << cell);
    }
    std::sort(found.begin(), found.end());
    // A word traceable along several paths is found once per path; unique drops only adjacent
    // repeats, hence the sort before it. The result is ascending, which makeBoard relies on for
    // its ties.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<std::string> BoardGenerator::findWords(std::string_view letters, int maxSize) const {
    std::vector<std::string> out;
    for (std::uint32_t e : findEntries(letters, maxSize)) out.push_back(dict_.words()[e]);
    std::sort(out.begin(), out.end(), longestFirst);
    return out;
}

Board BoardGenerator::makeBoard(std::string_view letters, const std::vector<std::uint32_t>& entries,
                                const QualityRule& rule) const {
    Board board;
    for (char c : letters) board.boardletters.emplace_back(1, c);
    const auto& all = dict_.words();
    std::int32_t key = -1;
    for (std::uint32_t e : entries) {
        const int size = dict_.sizeAt(e);
        if (size > rule.shownMaxSize) {
            board.extrawords.push_back(all[e]);
            continue;
        }
        board.words.push_back(all[e]);
        if (size > rule.keywordMaxSize) continue;
        if (key < 0) {
            key = static_cast<std::int32_t>(e);
            continue;
        }
        // The longer word wins, then the smaller size: a 7-letter key of size 35 gives way to 8
        // letters of size 50 or 7 letters of size 20, but not to another 7 letters of size 35.
        const std::string& best = all[static_cast<std::size_t>(key)];
        const int bestSize = dict_.sizeAt(static_cast<std::size_t>(key));
        // Entries come in A-Z order, so on a full tie the earlier word stays.
        if (all[e].size() > best.size() || (all[e].size() == best.size() && size < bestSize)) {
            key = static_cast<std::int32_t>(e);
        }
    }
    std::sort(board.words.begin(), board.words.end(), longestFirst);
    std::sort(board.extrawords.begin(), board.extrawords.end(), longestFirst);
    if (key >= 0) {
        board.keyword = all[static_cast<std::size_t>(key)];
        board.keywordpath = tracePath(letters, board.keyword).value_or(std::vector<int>{});
    }
    // With no keyword its length is 0, which fails the rule too.
    board.meetsQuality = static_cast<int>(board.words.size()) >= rule.minWords &&
                         static_cast<int>(board.keyword.size()) >= rule.minKeyword;
    return board;
}

// The search limit is separate from the rule's shownMaxSize, because makeBoard fills extrawords
// from entries above that size.
Board BoardGenerator::boardOfDraw(std::string_view letters, const QualityRule& rule) const {
    return makeBoard(letters, findEntries(letters, words::kDefaultMaxSize), rule);
}

// Only malformed letters give nullopt; a board that misses the rule is still returned, with
// meetsQuality false.
std::optional<Board> BoardGenerator::boardFromLetters(std::string_view letters,
                                                      BoardKind kind) const {
    if (!isBoard(letters)) return std::nullopt;
    return boardOfDraw(letters, qualityRule(kind));
}

std::string BoardGenerator::drawLetters(words::SeededRandom& rng) const {
    std::array<int, 26> counts{};
    int scarce = 0;
    std::string letters;
    while (static_cast<int>(letters.size()) < kCellCount) {
        std::array<int, 26> weights = kLetterWeights;
        for (int l = 0; l < 26; ++l) {
            // Weights are rebuilt for each cell, and a letter at its cap gets 0. After a Q, for
            // example, J, Q, X and Z are all out for the rest of the board.
            if (counts[l] >= kMaxSameLetter || (scarce > 0 && isScarce(l))) weights[l] = 0;
        }
        const int letter = static_cast<int>(rng.weighted(weights));
        ++counts[letter];
        if (isScarce(letter)) ++scarce;
        letters.push_back(static_cast<char>('A' + letter));
    }
    // The caps make late draws a little different from early ones; shuffling spreads
    // that over the board.
    std::vector<char> cells(letters.begin(), letters.end());
    rng.shuffle(cells);
    return std::string(cells.begin(), cells.end());
}

namespace {

// The fallback when no draw qualifies: the longest keyword, then the most words.
bool betterFallback(const Board& board, const Board& best) {
    if (board.keyword.size() != best.keyword.size())
        return board.keyword.size() > best.keyword.size();
    return board.words.size() > best.words.size();
}

void logNoQuality(const char* what) {
    engine::log::error(std::string("hex: no ") + what + " met the quality rule in " +
                       std::to_string(kMaxAttempts) + " draws; using the best one");
}

}  // namespace

Board BoardGenerator::generate(BoardKind kind, std::uint64_t seed) const {
    const QualityRule rule = qualityRule(kind);
    words::SeededRandom rng(seed);
    std::optional<Board> chosen;  // the qualifying board with the most shown words
    std::optional<Board> fallback;
    int qualified = 0;
    // Stops early once rule.choices boards qualify; with choices 1 the first qualifying board is
    // taken.
    for (int attempt = 0; attempt < kMaxAttempts && qualified < rule.choices; ++attempt) {
        Board board = boardOfDraw(drawLetters(rng), rule);
        if (board.meetsQuality) {
            ++qualified;
            // On equal word counts the earlier board stays. Fallbacks are no longer collected once
            // a board has qualified.
            if (!chosen || board.words.size() > chosen->words.size()) chosen = std::move(board);
        } else if (!chosen && (!fallback || betterFallback(board, *fallback))) {
            fallback = std::move(board);
        }
    }
    // Fewer qualifying boards than rule.choices is still a success and logs nothing.
    if (chosen) return std::move(*chosen);
    logNoQuality("board");
    return fallback ? std::move(*fallback) : Board{};
}

TutorialBoard BoardGenerator::generateTutorial(std::uint64_t seed) const {
    const QualityRule rule = qualityRule(BoardKind::Tutorial);
    words::SeededRandom rng(seed);
    TutorialBoard best;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const std::string letters = drawLetters(rng);
        TutorialBoard tutorial;
        tutorial.board = boardOfDraw(letters, rule);
        // One word each of 3, 4 and 5 letters, picked at random among the board's words.
        for (std::size_t length = 3; length <= 5; ++length) {
            std::vector<const std::string*> choices;
            for (const std::string& w : tutorial.board.words) {
                if (w.size() == length) choices.push_back(&w);
            }
            // A missing length adds neither word nor path, so the two lists stay paired by index,
            // but an index then no longer tells the word's length.
            if (choices.empty()) continue;
            const std::string& word = *choices[rng.index(choices.size())];
            tutorial.tutorialWords.push_back(word);
            tutorial.tutorialPaths.push_back(tracePath(letters, word).value_or(std::vector<int>{}));
        }
        const Board& b = tutorial.board;
        if (b.meetsQuality && tutorial.tutorialWords.size() == 3) return tutorial;
        // The board may meet the word rule and still lack a 3, 4 or 5 letter word; clearing the
        // flag lets the caller recognise a fallback.
        tutorial.board.meetsQuality = false;
        // The first attempt is stored unconditionally, so the fallback holds a drawn board even if
        // no tutorial word was found. Later ones need more tutorial words, or as many and more
        // shown words.
        if (attempt == 0 || tutorial.tutorialWords.size() > best.tutorialWords.size() ||
            (tutorial.tutorialWords.size() == best.tutorialWords.size() &&
             b.words.size() > best.board.words.size())) {
            best = std::move(tutorial);
        }
    }
    logNoQuality("tutorial board");
    return best;
}

}  // namespace server::hex
