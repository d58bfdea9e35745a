/*
 * Checks the UTF-8 text helpers: counting UTF-16 units, splitting into characters, capitalising by
 * locale and strict parsing of integers. Non-ASCII input is written as byte escapes, so malformed
 * sequences can be tested beside valid ones. The common rule is that a stray byte is kept and
 * counts as one unit, never dropped.
 */
#include "game/state/Text.h"

#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace game::text {
namespace {

TEST(Utf16Length, CountsUtf16Units) {
    struct Case {
        std::string text;
        std::size_t units;
    };
    // For the character outside the BMP the sum is 1 + 2 + 1 = 4. Literals are split after an
    // escape because a hex escape would otherwise take in a following "a" or "b" as another digit.
    const std::vector<Case> cases = {
        {"", 0},
        {"WORD", 4},
        {"\xC3\xA9t\xC3\xA9", 3},  // été: two-byte characters count once
        {"\xE2\x82\xAC", 1},       // euro sign, three bytes
        {"a\xF0\x9F\x98\x80"
         "b",
         4},  // a character outside the BMP counts twice
        {"\xFF"
         "a",
         2},                  // a stray byte counts as one unit
        {"\xC3", 1},          // a cut-off sequence as well
        {"\xE0\x80\x80", 3},  // overlong form: three stray bytes
    };
    for (const auto& c : cases) EXPECT_EQ(utf16Length(c.text), c.units) << c.text;
}

TEST(Letters, SplitsIntoCharactersAndKeepsStrayBytes) {
    EXPECT_EQ(letters("ABC"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(letters("\xC3\xA7"
                      "a"),
              (std::vector<std::string>{"\xC3\xA7", "a"}));
    EXPECT_EQ(letters("a\xFF"), (std::vector<std::string>{"a", "\xFF"}));
    EXPECT_TRUE(letters("").empty());
    // The whole two-byte character is returned, not its first byte.
    EXPECT_EQ(firstLetter("\xC4\xB0"
                          "stanbul"),
              "\xC4\xB0");
    EXPECT_EQ(firstLetter("QU"), "Q");
    EXPECT_EQ(firstLetter(""), "");
}

TEST(ToUpper, ClassicLocaleUsesAsciiRules) {
    const std::locale c = std::locale::classic();
    EXPECT_EQ(toUpper("hello, World 42", c), "HELLO, WORLD 42");
    // Non-ASCII letters stay as they are under the "C" locale.
    EXPECT_EQ(toUpper("\xC3\xA9t\xC3\xA9", c), "\xC3\xA9T\xC3\xA9");
    EXPECT_EQ(toUpper("abc\xFF", c), "ABC\xFF");
}

TEST(ToUpper, NamedLocaleUsesItsLetterRules) {
    std::locale utf8;
    // The locale constructor throws when the system lacks the name; the test is then skipped,
    // since the expected capitals depend on it.
    try {
        utf8 = std::locale("C.utf8");
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no C.utf8 locale on this machine";
    }
    EXPECT_EQ(toUpper("\xC3\xA9t\xC3\xA9", utf8), "\xC3\x89T\xC3\x89");  // été -> ÉTÉ
    EXPECT_EQ(toUpper("\xCE\xB1\xCE\xB2", utf8), "\xCE\x91\xCE\x92");    // αβ -> ΑΒ
    EXPECT_EQ(toUpper("stra\xC3\x9F"
                      "e",
                      utf8),
              "STRA\xC3\x9F"
              "E");  // ß has no single capital
    EXPECT_EQ(toUpper("a\xFF"
                      "b",
                      utf8),
              "A\xFF"
              "B");  // stray byte kept
}

TEST(ToUpper, DefaultUsesTheGlobalLocale) {
    // Setting the global locale returns the former one, which is put back below so later tests are
    // unaffected. EXPECT_EQ does not leave the test on failure, so the restore is still reached.
    const std::locale previous = std::locale::global(std::locale::classic());
    EXPECT_EQ(toUpper("abc\xC3\xA9"), "ABC\xC3\xA9");
    std::locale::global(previous);
}

TEST(ParseDecimal, AcceptsDecimalIntegersOnly) {
    struct Case {
        std::string text;
        std::optional<int> value;
    };
    // The limits of int are both accepted and one above the maximum is refused. The minimum is
    // written as a subtraction because 2147483648 does not fit an int literal.
    const std::vector<Case> cases = {
        {"0", 0},
        {"19", 19},
        {"-3", -3},
        {"+7", 7},
        {" 12 ", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1a", std::nullopt},
        {"a1", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace game::text
