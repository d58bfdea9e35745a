#pragma once
// The hexagonal board of the contest, practice and tutorial games: 19 letter cells in rows
// of 3, 4, 5, 4 and 3, ids 1 to 19 in reading order (0-based index = id - 1). A word is
// traced from cell to neighbouring cell, each cell at most once, at most kMaxTrace cells.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace server::hex {

inline constexpr int kCellCount = 19;
inline constexpr int kMaxTrace = 10;

// For each 0-based cell index: the cell itself followed by its neighbours, as the client's
// table `possiblePaths` lists them.
std::span<const int> possiblePaths(int index);

// True when the cells (0-based) are different and next to each other.
bool adjacent(int a, int b);

// The neighbours of a cell (0-based), in ascending order, without the cell itself.
std::span<const int> neighbours(int index);

// Points of one letter: 1 for E T A O I N S H R, 2 for D L, 3 for M W F C U G Y P,
// 4 for B V K, 5 for J X Q Z (either case); any other character 1.
int letterPoints(char letter);

// The sum of the letter points of a word.
int wordPoints(std::string_view word);

// The 19 board letters as one string (upper case), from the wire's one-letter strings;
// nothing when there are not 19 entries or an entry is not one letter A-Z (either case).
std::optional<std::string> boardString(const std::vector<std::string>& boardletters);

// A trace of `word` (any case, 1 to kMaxTrace letters) over the 19 letters of `board`
// (upper case) along neighbouring cells, each cell once, as 1-based cell ids; nothing when
// the word cannot be traced. Of several traces the first in the order of cell ids is
// returned (starting cell lowest, then each next cell lowest).
std::optional<std::vector<int>> tracePath(std::string_view board, std::string_view word);

// True when `path` (1-based ids) is a trace on `board` that spells `word` (any case).
bool pathSpells(std::string_view board, const std::vector<int>& path, std::string_view word);

}  // namespace server::hex
