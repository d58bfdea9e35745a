/*
 * Compares the two ways of writing a number as its shortest text, with std::to_chars as the
 * reference, and checks the names of non-finite values.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

template <class T>
std::string viaToChars(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer gives the length.
    return std::string(buffer, result.ptr);
}

// The printing way (used where the library has no floating-point to_chars) writes exactly
// what to_chars writes: the fewest digits, plain or scientific, whichever is shorter.
TEST(NumberText, PrintingMatchesToCharsForFloatsAndDoubles) {
    const double values[] = {0,       1,      -1,        0.1,      42,      100,
                             1e10,    1e-7,   123456789, 1.5e3,    0.3333,  1.0 / 3,
                             2.5e-5,  1e21,   -0.000123, 65536.25, 1e16,    123.456,
                             3.14159, 1e-300, 1.7e308,   0.5,      1234567, 9.999e9};
    for (double v : values) {
        std::string d;
        engine::detail::appendShortestByPrinting(d, v, false);
        EXPECT_EQ(d, viaToChars(v)) << "double " << v;
        const float f = static_cast<float>(v);
        // 1.7e308 does not fit a float and becomes infinite, so only its double form is compared.
        if (!std::isfinite(f)) continue;
        std::string s;
        // The flag asks for the digits a float needs: 0.1f is "0.1", while the same value treated
        // as a double needs "0.10000000149011612".
        engine::detail::appendShortestByPrinting(s, f, true);
        EXPECT_EQ(s, viaToChars(f)) << "float " << v;
    }
}

TEST(NumberText, NonFiniteValuesHaveNames) {
    EXPECT_EQ(engine::shortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(engine::shortestText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(engine::shortestText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(engine::shortestText(0.1f), "0.1");
}

}  // namespace
