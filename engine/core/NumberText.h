#pragma once
// Numbers as the shortest text that reads back as the same value ("0.1", "1e+10", "42").
// The C++ library's floating-point std::to_chars does this where the library has it; the
// browser toolchain's library does not, and there the same digits are found by trying
// printf precisions until the text reads back exactly.
#include <string>

namespace engine {

// Appends the shortest round-trip text of a finite `value`; infinities and NaN are written
// as "inf", "-inf" and "nan".
void appendShortest(std::string& out, float value);
void appendShortest(std::string& out, double value);
std::string shortestText(float value);

namespace detail {
// The way without floating-point std::to_chars: the fewest printf digits that read back as
// `value` (as a float when `asFloat`). Finite values only.
void appendShortestByPrinting(std::string& out, double value, bool asFloat);
}  // namespace detail

}  // namespace engine
