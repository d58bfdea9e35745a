// Reading form bodies and checking the text of fields.
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/http/FormBody.h"
#include "server/http/Text.h"

namespace {

using server::http::FormBody;
using server::http::NameProblem;

// Tests the reader of URL-encoded form bodies and the rules for nicknames, player ids and counts.
// Two tests take their cases from one JSON file of vectors and use a shared filter to tell which
// cases the strict reader must accept; the others use tables and single checks written here. The
// file is parsed without exceptions, so a missing or broken one gives a value that is no object,
// and each vector test has to assert that before it looks inside.
nlohmann::json vectors() {
    std::ifstream in(std::string(LEXITORN_TEST_DATA_DIR) + "/urlencoded/vectors.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// Fields with distinct, non-empty names: the only kind our strict reader accepts.
bool usable(const nlohmann::json& pairs) {
    std::set<std::string> names;
    for (const auto& p : pairs) {
        const std::string name = p[0].get<std::string>();
        // The insert reports false for a name already in the set, so [["a","1"],["a","2"]] fails
        // at its second pair. An empty list passes, as a body without fields is valid.
        if (name.empty() || !names.insert(name).second) return false;
    }
    return true;
}

TEST(FormBody, ReadsEveryBodyTheBrowserEncoderWrites) {
    const auto v = vectors();
    ASSERT_TRUE(v.is_object()) << "conformance vectors missing";
    int checked = 0;
    // "serialize" only: the form-submission cases also rewrite line breaks, which the game's
    // encoder does not do.
    {
        // The value is const, so looking up an absent key adds nothing and is not allowed: the
        // file must hold "serialize" with its "cases".
        for (const auto& c : v["serialize"]["cases"]) {
            // Skipped rather than expected to fail; refusals are tested separately below.
            if (!usable(c["pairs"])) continue;
            std::string error;
            const auto form = FormBody::parse(c["output"].get<std::string>(), &error);
            ASSERT_TRUE(form) << c["test"] << ": " << error;
            // Must stop the test on a mismatch, because the loop below indexes the fields by the
            // positions of the pairs.
            ASSERT_EQ(form->fields().size(), c["pairs"].size()) << c["test"];
            for (std::size_t i = 0; i < c["pairs"].size(); ++i) {
                EXPECT_EQ(form->fields()[i].first, c["pairs"][i][0].get<std::string>())
                    << c["test"];
                EXPECT_EQ(form->fields()[i].second, c["pairs"][i][1].get<std::string>())
                    << c["test"];
            }
            ++checked;
        }
    }
    // Without a floor the test would pass even if the filter skipped every case.
    EXPECT_GT(checked, 10);
}

TEST(FormBody, RefusesWhatABrowserWouldRepairAndAgreesOnTheRest) {
    const auto v = vectors();
    ASSERT_TRUE(v.is_object());
    int accepted = 0, refused = 0;
    for (const auto& c : v["parse"]["cases"]) {
        const std::string input = c["input"].get<std::string>();
        // Dumping the whole output lets one search cover all names and values. The replacement
        // character may appear there as an escape or as its three UTF-8 bytes, so both are looked
        // for.
        const std::string expected = c["output"].dump();
        // A browser turns bad bytes into U+FFFD and keeps a "%" without hex digits; a server
        // that must store exactly what was meant refuses such bodies instead.
        const bool repaired = expected.find("\\ufffd") != std::string::npos ||
                              expected.find("\xEF\xBF\xBD") != std::string::npos;
        bool loosePercent = false;
        for (std::size_t i = 0; i < input.size(); ++i) {
            if (input[i] != '%') continue;
            // The length test comes first and keeps both reads inside the string: "%41" has size 3
            // and passes at i = 0, while "%4" has size 2 and counts as loose. The casts matter
            // because isxdigit is undefined for negative values.
            if (i + 2 >= input.size() || !std::isxdigit(static_cast<unsigned char>(input[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(input[i + 2])))
                loosePercent = true;
        }
        const auto form = FormBody::parse(input);
        // One reason is enough for a refusal. The filter sees the decoded names, so two spellings
        // of the same name count as a duplicate.
        if (repaired || loosePercent || !usable(c["output"])) {
            EXPECT_FALSE(form) << "accepted " << input;
            ++refused;
            continue;
        }
        ASSERT_TRUE(form) << input;
        ASSERT_EQ(form->fields().size(), c["output"].size()) << input;
        for (std::size_t i = 0; i < c["output"].size(); ++i) {
            EXPECT_EQ(form->fields()[i].first, c["output"][i][0].get<std::string>()) << input;
            EXPECT_EQ(form->fields()[i].second, c["output"][i][1].get<std::string>()) << input;
        }
        ++accepted;
    }
    // Both branches need at least six cases, so neither half of the rule can go untested
    // unnoticed.
    EXPECT_GT(accepted, 5);
    EXPECT_GT(refused, 5);
}

TEST(FormBody, StrictCases) {
    struct Case {
        const char* body;
        bool ok;
    };
    // Empty pieces around "&" are allowed, but "=x" has a value with an empty name and is refused.
    // Correct hex digits are not enough either: the decoded bytes must form valid UTF-8, which
    // "%FF" does not.
    const Case cases[] = {
        {"", true},
        {"_id=1&playername=a%20b+c", true},
        {"a=1&&b=2&", true},
        {"a", true},
        {"a=%4", false},
        {"a=%G1", false},
        {"a=%", false},
        {"=x", false},
        {"a=1&a=2", false},
        {"a=%FF", false},
        {"a=%C0%AF", false},        // overlong "/"
        {"a=%ED%A0%80", false},     // surrogate
        {"a=\xFF", false},          // raw byte
        {"a=%F4%90%80%80", false},  // above U+10FFFF
        {"a=%F0%9F%92%A9", true},   // U+1F4A9
    };
    for (const auto& c : cases) EXPECT_EQ(FormBody::parse(c.body).has_value(), c.ok) << c.body;
    // The body has to be split before it is decoded. Decoding first would turn %26 into a
    // separator and end the value at "a b c".
    const auto form = FormBody::parse("_id=1&playername=a%20b+c%26d%3De");
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->get("playername"), "a b c&d=e");
    EXPECT_EQ(form->get("missing"), nullptr);

    std::string many;
    // The loop runs one past the limit. The names f0, f1 and so on differ, so the refusal comes
    // from the count and not from a duplicate; the trailing "&" is harmless.
    for (int i = 0; i <= static_cast<int>(server::http::kMaxFormFields); ++i)
        many += "f" + std::to_string(i) + "=1&";
    EXPECT_FALSE(FormBody::parse(many));
}

TEST(Nickname, RulesCountCharactersAfterTrimming) {
    struct Case {
        // A std::string because one case holds a NUL byte, which a plain C string would end at.
        std::string raw;
        NameProblem problem;
        std::string stored;
    };
    // The bounds are 3 and 12 characters: "Ann" passes and "ab" fails, even with spaces that make
    // it 8 bytes long. Some literals are split because a hex escape takes in every hex digit that
    // follows, so "\x7F" directly before "cd" would read as one escape.
    const Case cases[] = {
        {"gs_abc12d", NameProblem::None, "gs_abc12d"},
        {"  Ann  ", NameProblem::None, "Ann"},
        {"\xC2\xA0"
         "Bob"
         "\xE3\x80\x80",
         NameProblem::None, "Bob"},  // no-break and ideographic space
        {"ab", NameProblem::TooShort, ""},
        {"   ab   ", NameProblem::TooShort, ""},
        {"abcdefghijklm", NameProblem::TooLong, ""},
        {"abcdefghijkl", NameProblem::None, "abcdefghijkl"},
        // 12 characters of two bytes each: 24 bytes, still a valid name.
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB"
         "\xC3\xAF",
         NameProblem::None, ""},
        {"Ka\xE2\x80\xAEye", NameProblem::ControlCharacter, ""},  // right-to-left override
        {std::string("ab\0cd", 5), NameProblem::ControlCharacter, ""},
        {"ab\ncd", NameProblem::ControlCharacter, ""},
        {"ab\x7F"
         "cd",
         NameProblem::ControlCharacter, ""},
        {"ab\xC2\x85"
         "cd",
         NameProblem::ControlCharacter, ""},  // NEL inside
        // Invisible characters: the name would look like "Kaye".
        {"Ka\xE2\x80\x8Dye", NameProblem::ControlCharacter, ""},      // zero-width joiner
        {"Ka\xE2\x80\x8Bye", NameProblem::ControlCharacter, ""},      // zero-width space
        {"Ka\xE2\x80\x8Cye", NameProblem::ControlCharacter, ""},      // zero-width non-joiner
        {"Ka\xE2\x80\x8Fye", NameProblem::ControlCharacter, ""},      // right-to-left mark
        {"Ka\xE2\x81\xA0ye", NameProblem::ControlCharacter, ""},      // word joiner
        {"Ka\xC2\xADye", NameProblem::ControlCharacter, ""},          // soft hyphen
        {"Ka\xD8\x9Cye", NameProblem::ControlCharacter, ""},          // Arabic letter mark
        {"Kaye\xE3\x85\xA4", NameProblem::ControlCharacter, ""},      // Hangul filler
        {"Kaye\xF3\xA0\x80\x81", NameProblem::ControlCharacter, ""},  // language tag
        {"Kaye \xF0\x9F\x98\x80", NameProblem::None, ""},             // an emoji is visible
        {"Kaye \xE2\x9D\xA4\xEF\xB8\x8F", NameProblem::None, ""},     // also as an emoji
        {"abc\xFF", NameProblem::NotUtf8, ""},
        {std::string(10000, 'a'), NameProblem::TooLong, ""},
        {"x'); DROP--", NameProblem::None, "x'); DROP--"},  // just text
    };
    for (const auto& c : cases) {
        std::string stored;
        EXPECT_EQ(server::http::checkNickname(c.raw, &stored), c.problem) << c.raw;
        // An empty expected text means that only the verdict is checked, as for the emoji names.
        if (c.problem == NameProblem::None && !c.stored.empty()) {
            EXPECT_EQ(stored, c.stored);
        }
    }
}

TEST(TextRules, IdsAndNumbers) {
    using server::http::isPlayerId;
    using server::http::parseCount;
    EXPECT_TRUE(isPlayerId("2024060112051234567"));
    EXPECT_TRUE(isPlayerId("notdefined"));
    // 64 characters is the longest id accepted; the next line is one over.
    EXPECT_TRUE(isPlayerId(std::string(64, '7')));
    EXPECT_FALSE(isPlayerId(std::string(65, '7')));
    EXPECT_FALSE(isPlayerId(""));
    EXPECT_FALSE(isPlayerId("1'; DROP TABLE players;--"));
    EXPECT_FALSE(isPlayerId("a b"));

    EXPECT_EQ(parseCount("0", 100), 0);
    EXPECT_EQ(parseCount("1234", 2147483647), 1234);
    EXPECT_EQ(parseCount("2147483647", 2147483647), 2147483647);
    // Leading zeros are read as decimal, not as octal and not as an error.
    EXPECT_EQ(parseCount("007", 100), 7);
    // The whole text must be digits, with no sign, space or exponent. 2147483648 is one above the
    // maximum, and the row of nines would overflow even 64 bits, so it must be refused rather than
    // wrap round.
    for (const char* bad : {"", "-1", "+1", " 1", "1 ", "1e3", "12a", "0x10", "2147483648",
                            "99999999999999999999999", "5.0"})
        EXPECT_FALSE(parseCount(bad, 2147483647)) << bad;
    // A value above the maximum is refused, not clamped to it; the maximum itself is allowed.
    EXPECT_FALSE(parseCount("5", 3));
    EXPECT_EQ(parseCount("3", 3), 3);
}

}  // namespace
