// The words the server's generators may emit: the block list against the offensive-word
// patterns kept in tests/server/words/data, and the inflection rule that keeps classic rack
// words varied.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "server/words/Dictionary.h"
#include "server/words/Inflection.h"
#include "server/words/WordPatterns.h"
#include "tests/server/words/WordsTestSupport.h"

namespace server::words {
namespace {

// Loads the offensive-word patterns from a file once and checks word data against them. The first
// test runs every dictionary word through the patterns and reports those that match; the next two
// use fixed words to show that the patterns and the block list catch whole words and their
// inflections but not longer words containing them. The last two need no files: they parse a
// pattern text written inline and look up inflections in a small handmade dictionary.
const WordPatterns& offensivePatterns() {
    static const std::optional<WordPatterns> patterns = [] {
        // The path starts from the source directory macro, so the test does not depend on the
        // working directory.
        std::ifstream in(std::string(LEXITORN_SOURCE_DIR) +
                         "/tests/server/words/data/offensive-patterns.txt");
        // Stream buffer iterators keep spaces and line ends as they are. The extra parentheses
        // stop the line from being read as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string error;
        auto parsed = WordPatterns::parse(text, &error);
        EXPECT_TRUE(parsed) << error;
        return parsed;
    }();
    // Stands in when parsing failed, so callers still get a valid reference. It holds no patterns,
    // which the size check in the first test turns into a failure.
    static const WordPatterns none = *WordPatterns::parse("");
    return patterns ? *patterns : none;
}

TEST(BlockList, NoWordTheGeneratorsCanEmitMatchesAnOffensivePattern) {
    const Dictionary* dict = testing::scowl();
    ASSERT_NE(dict, nullptr) << "the scowl word lists are missing (Debian package scowl)";
    const WordPatterns& patterns = offensivePatterns();
    // With an empty pattern set no word would match and the test would pass without checking
    // anything; an unreadable file also ends up here, as empty text parses without error.
    ASSERT_GE(patterns.size(), 10u) << "the pattern list could not be read";
    // Boards and classic levels draw every word from this dictionary (sizes up to 70), so
    // a word missing here can reach no player.
    std::string listed;
    // Matches are gathered as " word (pattern)", so one failing run names all the words to add.
    for (const std::string& w : dict->words()) {
        if (const auto p = patterns.match(w)) listed += " " + w + " (" + *p + ")";
    }
    EXPECT_EQ(listed, "") << "words to add to server/words/data/blocklist.txt";
}

TEST(BlockList, PatternsCatchTheWordsTheyAreFor) {
    // The patterns must match these (so the test above can fail) and leave innocent words
    // that merely contain a blocked word alone.
    const WordPatterns& patterns = offensivePatterns();
    auto matches = [&](const std::string& w) { return patterns.match(w).has_value(); };
    for (const char* w : {"RAPE", "RAPES", "RAPED", "RAPING", "RAPIST", "HOMO", "HOMOS", "ANUS",
                          "ANUSES", "BUM", "BUMS", "BUMMED", "HORSESHIT", "DILDOES"}) {
        EXPECT_TRUE(matches(w)) << w;
    }
    // GRAPE contains RAPE, and BUMPER begins with BUM: a pattern that matched parts of words would
    // fail here.
    for (const char* w : {"GRAPE", "SCRAPE", "DRAPED", "HOMONYM", "SCRAP", "SWANK", "MISHIT",
                          "WRISTWATCH", "NIGGLE", "ASPIC", "BUMPER", "SHAMUS"}) {
        EXPECT_FALSE(matches(w)) << w;
    }
}

TEST(BlockList, NamedWordsAndTheirInflectionsAreBlocked) {
    const Dictionary* dict = testing::scowl();
    ASSERT_NE(dict, nullptr);
    for (const char* w : {"rape", "rapes", "raped", "raping", "rapist", "rapists", "homo", "homos",
                          "anus", "anuses", "bum", "bums", "bummed", "bumming"}) {
        // Both checks are needed: contains() is also false for a word the lists never had, while
        // isBlocked() shows that the block list holds it.
        EXPECT_TRUE(dict->isBlocked(w)) << w;
        EXPECT_FALSE(dict->contains(w)) << w;
    }
    // Words that contain one of them stay.
    for (const char* w : {"grape", "drape", "bump", "homonym", "scrap"}) {
        EXPECT_TRUE(dict->contains(w)) << w;
    }
}

TEST(WordPatterns, WholeWordsAnyCaseExceptionsAndBadPatterns) {
    // One text covers the syntax: a # comment, an empty line, spaces and a carriage return around
    // a pattern, and a ! line that makes an exception.
    const auto p = WordPatterns::parse("# comment\n\n  cat(s)?  \r\n.*dog.*\n!hotdog\n");
    ASSERT_TRUE(p);
    // Counts cat(s)? and .*dog.* only; the exception is not a pattern of its own.
    EXPECT_EQ(p->size(), 2u);
    // The result is the pattern's text with the surrounding spaces removed, not the word.
    EXPECT_EQ(p->match("CAT"), "cat(s)?");
    EXPECT_EQ(p->match("cats"), "cat(s)?");
    EXPECT_EQ(p->match("SCAT"), std::nullopt);  // whole words only
    EXPECT_EQ(p->match("Dogma"), ".*dog.*");
    // .*dog.* does match this word, but the !hotdog exception overrides it.
    EXPECT_EQ(p->match("HOTDOG"), std::nullopt);
    EXPECT_EQ(WordPatterns::parse("")->match("cat"), std::nullopt);
    std::string error;
    // One bad pattern, here an unclosed parenthesis, fails the whole parse although "ok" is valid,
    // and the error quotes it.
    EXPECT_FALSE(WordPatterns::parse("ok\nbad(\n", &error));
    EXPECT_NE(error.find("bad("), std::string::npos) << error;
}

TEST(Inflection, EndingsOfAShorterWord) {
    // news is listed beside new, so a word can be in the dictionary and still count as an
    // inflection. bred, thing, sing and bus are listed without any shorter base.
    const Dictionary dict = Dictionary::fromWords({{"stare", 10},
                                                   {"box", 10},
                                                   {"city", 10},
                                                   {"walk", 10},
                                                   {"race", 10},
                                                   {"stop", 10},
                                                   {"make", 10},
                                                   {"run", 10},
                                                   {"carry", 10},
                                                   {"miss", 10},
                                                   {"bred", 10},
                                                   {"thing", 10},
                                                   {"sing", 10},
                                                   {"new", 10},
                                                   {"news", 10},
                                                   {"bus", 10}},
                                                  {});
    struct Case {
        const char* word;
        std::optional<std::string> base;
    };
    // The cases cover the spelling changes: CITIES turns IES back into Y, STOPPED drops the
    // doubled P, and MAKING regains its E. THING and SING end in ING, but what remains is too
    // short to be a base.
    const Case cases[] = {
        {"STARES", "STARE"},    {"BOXES", "BOX"},        {"CITIES", "CITY"},
        {"WALKED", "WALK"},     {"RACED", "RACE"},       {"STOPPED", "STOP"},
        {"MAKING", "MAKE"},     {"RUNNING", "RUN"},      {"CARRIED", "CARRY"},
        {"WALKING", "WALK"},    {"NEWS", "NEW"},         {"STARED", "STARE"},
        {"MISS", std::nullopt},  // -SS is no plural
        {"BRED", std::nullopt}, {"THING", std::nullopt}, {"SING", std::nullopt},
        {"BUS", std::nullopt},  {"STARE", std::nullopt}, {"WALKS", "WALK"},
        {"EDS", std::nullopt},  // no base of three letters
    };
    for (const Case& c : cases) {
        // The base comes back in capitals like the word asked about, although the dictionary was
        // built from lowercase words.
        EXPECT_EQ(inflectedFrom(dict, c.word), c.base) << c.word;
        // The yes-or-no form must agree with the lookup in every case.
        EXPECT_EQ(isInflected(dict, c.word), c.base.has_value()) << c.word;
    }
}

}  // namespace
}  // namespace server::words
