/*
 * Keeps the adjacency of the 19 cells as compile-time tables and answers questions about traces on
 * them. One table keeps the client's order; a second, derived from it, is sorted, and both the
 * search for a trace and the adjacency test walk the sorted one. Finding a trace and checking a
 * given one apply the same rules: neighbouring cells, no cell twice. Cells are 0-based inside and
 * become 1-based ids only in paths that come in or go out. Nothing is kept between calls.
 */
#include "server/hex/HexBoard.h"

#include "protocol/LetterPoints.h"

namespace server::hex {

namespace {

// Seven places fit an inner cell with its six neighbours. Border cells have fewer, so only the
// first `count` entries count; the zeros after them would read as cell 0.
struct CellList {
    int count;
    std::array<int, 7> cells;
};

// The cell itself first, then its neighbours, in the client's order.
constexpr std::array<CellList, kCellCount> kPossiblePaths{{
    {4, {0, 1, 3, 4}},
    {5, {1, 0, 4, 5, 2}},
    {4, {2, 1, 5, 6}},
    {5, {3, 0, 4, 7, 8}},
    {7, {4, 0, 1, 3, 5, 8, 9}},
    {7, {5, 1, 2, 4, 6, 9, 10}},
    {5, {6, 2, 5, 10, 11}},
    {4, {7, 3, 8, 12}},
    {7, {8, 3, 4, 7, 9, 12, 13}},
    {7, {9, 4, 5, 8, 10, 13, 14}},
    {7, {10, 5, 6, 9, 11, 14, 15}},
    {4, {11, 6, 10, 15}},
    {5, {12, 7, 8, 13, 16}},
    {7, {13, 8, 9, 12, 14, 16, 17}},
    {7, {14, 9, 10, 13, 15, 17, 18}},
    {5, {15, 10, 11, 14, 18}},
    {4, {16, 12, 13, 17}},
    {5, {17, 16, 13, 14, 18}},
    {4, {18, 14, 15, 17}},
}};

// Skips entry 0 of each row, the cell itself, and sorts the rest by insertion: row 17, {17, 16,
// 13, 14, 18}, becomes 13, 14, 16, 18. tracePath relies on this order to return the first trace by
// cell ids.
constexpr std::array<CellList, kCellCount> sortedNeighbours() {
    std::array<CellList, kCellCount> out{};
    for (int i = 0; i < kCellCount; ++i) {
        CellList list{0, {}};
        for (int k = 1; k < kPossiblePaths[i].count; ++k)
            list.cells[list.count++] = kPossiblePaths[i].cells[k];
        for (int a = 1; a < list.count; ++a) {
            for (int b = a; b > 0 && list.cells[b - 1] > list.cells[b]; --b) {
                const int t = list.cells[b];
                list.cells[b] = list.cells[b - 1];
                list.cells[b - 1] = t;
            }
        }
        out[i] = list;
    }
    return out;
}

constexpr std::array<CellList, kCellCount> kNeighbours = sortedNeighbours();

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Depth-first search with backtracking. The caller has already matched `cell` with word[depth]. On
// success `path` holds the whole trace; on failure each level takes back its own entry, so `path`
// is as it was before the call.
bool traceFrom(std::string_view board, std::string_view word, int cell, std::size_t depth,
               std::uint32_t used, std::vector<int>& path) {
    path.push_back(cell + 1);
    if (depth + 1 == word.size()) return true;
    // `used` is passed by value, so a dead end needs no clearing of bits; 19 cells fit easily in
    // 32 bits.
    used |= 1u << cell;
    for (int k = 0; k < kNeighbours[cell].count; ++k) {
        const int next = kNeighbours[cell].cells[k];
        if ((used & (1u << next)) != 0 || board[next] != upper(word[depth + 1])) continue;
        if (traceFrom(board, word, next, depth + 1, used, path)) return true;
    }
    path.pop_back();
    return false;
}

}  // namespace

std::span<const int> possiblePaths(int index) {
    // An index off the board gives an empty span, so adjacent() answers false for it without a
    // check of its own.
    if (index < 0 || index >= kCellCount) return {};
    const CellList& list = kPossiblePaths[index];
    return std::span<const int>(list.cells.data(), static_cast<std::size_t>(list.count));
}

std::span<const int> neighbours(int index) {
    if (index < 0 || index >= kCellCount) return {};
    const CellList& list = kNeighbours[index];
    return std::span<const int>(list.cells.data(), static_cast<std::size_t>(list.count));
}

bool adjacent(int a, int b) {
    if (a == b) return false;
    for (int n : neighbours(a)) {
        if (n == b) return true;
    }
    return false;
}

int letterPoints(char letter) {
    return protocol::letterPoints(upper(letter));
}

int wordPoints(std::string_view word) {
    int total = 0;
    for (char c : word) total += letterPoints(c);
    return total;
}

std::optional<std::string> boardString(const std::vector<std::string>& boardletters) {
    if (boardletters.size() != kCellCount) return std::nullopt;
    std::string out;
    out.reserve(kCellCount);
    for (const std::string& cell : boardletters) {
        if (cell.size() != 1) return std::nullopt;
        const char c = upper(cell[0]);
        if (c < 'A' || c > 'Z') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

std::optional<std::vector<int>> tracePath(std::string_view board, std::string_view word) {
    // The test for an empty word must come first, as word[0] is read below.
    if (board.size() != kCellCount || word.empty() || word.size() > kMaxTrace) return std::nullopt;
    std::vector<int> path;
    path.reserve(word.size());
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (board[cell] != upper(word[0])) continue;
        if (traceFrom(board, word, cell, 0, 0, path)) return path;
    }
    return std::nullopt;
}

bool pathSpells(std::string_view board, const std::vector<int>& path, std::string_view word) {
    if (board.size() != kCellCount || path.size() != word.size() || path.empty() ||
        path.size() > kMaxTrace) {
        return false;
    }
    std::uint32_t used = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const int cell = path[i] - 1;
        // The range is checked before the shift and before board[cell], which both need a cell
        // from 0 to 18.
        if (cell < 0 || cell >= kCellCount || (used & (1u << cell)) != 0) return false;
        if (board[cell] != upper(word[i])) return false;
        // path[i - 1] passed the range check in the previous round.
        if (i > 0 && !adjacent(path[i - 1] - 1, cell)) return false;
        used |= 1u << cell;
    }
    return true;
}

}  // namespace server::hex
