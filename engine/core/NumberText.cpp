/*
 * Turns floating-point values into their shortest round-trip text. The public functions all end in
 * one template, which writes NaN and infinities itself and hands finite values to std::to_chars,
 * or to a printf search where the library lacks it. That search finds the fewest digits that read
 * back, then picks between plain and scientific notation.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace engine {

namespace {

template <class T>
void appendShortestOf(std::string& out, T value) {
    // NaN equals nothing, itself included, so it could never pass the read-back test of the printf
    // search.
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "inf" : "-inf";
        return;
    }
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
#else
    detail::appendShortestByPrinting(out, value, sizeof(T) == sizeof(float));
#endif
}

}  // namespace

void detail::appendShortestByPrinting(std::string& out, double value, bool asFloat) {
    auto readsBack = [&](const char* text) {
        // A float is compared at float precision: 0.1f widened to double is not 0.1, yet "1e-01"
        // already reads back as the same float.
        return asFloat ? std::strtof(text, nullptr) == static_cast<float>(value)
                       : std::strtod(text, nullptr) == value;
    };
    // The fewest significant digits, in scientific form; 9 (float) or 17 (double) always
    // read back as the same value.
    const int maxDigits = asFloat ? 9 : 17;
    char scientific[64];
    int digits = 1;
    for (; digits <= maxDigits; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        if (readsBack(scientific)) break;
    }
    digits = std::min(digits, maxDigits);
    // The same digits without an exponent; the shorter form wins, plain on a tie.
    const char* e = std::strchr(scientific, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    char plain[400];
    // Decimals needed to show the same digits: 1500 is "1.5e+03", so 2 - 1 - 3 is clamped to 0 and
    // gives "1500"; 0.1 is "1e-01", so 1 - 1 + 1 gives one decimal.
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), value);
    // Scientific form without trailing zeros in its digits ("1.50e+03" is "1.5e+03").
    std::string sci(scientific);
    if (const std::size_t at = sci.find('e'); at != std::string::npos) {
        std::size_t end = at;
        // Without a point there are no fraction zeros to drop, and the 0 of "0e+00" must stay.
        if (sci.find('.') < at) {
            while (sci[end - 1] == '0') --end;
            if (sci[end - 1] == '.') --end;
        }
        sci.erase(end, at - end);
    }
    const std::string_view fixed(plain);
    out += (readsBack(plain) && fixed.size() <= sci.size()) ? fixed : std::string_view(sci);
}

void appendShortest(std::string& out, float value) {
    appendShortestOf(out, value);
}

void appendShortest(std::string& out, double value) {
    appendShortestOf(out, value);
}

std::string shortestText(float value) {
    std::string out;
    appendShortest(out, value);
    return out;
}

}  // namespace engine
