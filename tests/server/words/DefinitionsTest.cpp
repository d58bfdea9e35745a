// Definitions read from the installed WordNet database and from small damaged copies.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "server/words/Definitions.h"
#include "tests/server/words/WordsTestSupport.h"

namespace server::words {
namespace {

const Definitions* wordnet() {
    static const std::optional<Definitions> defs = Definitions::load(kDefaultWordNetFolder);
    return defs ? &*defs : nullptr;
}

TEST(Definitions, InflectedWordsAreTracedToTheirBaseForms) {
    const Definitions* defs = wordnet();
    ASSERT_NE(defs, nullptr) << "the WordNet database is missing (Debian package wordnet-base)";
    struct Case {
        const char* word;
        const char* base;  // the lemma of the first sense
        PartOfSpeech part;
    };
    const Case cases[] = {
        {"RAN", "run", PartOfSpeech::Verb},    // irregular verb: the exception list
        {"BOXES", "box", PartOfSpeech::Noun},  // -xes -> -x
        {"PRETTIEST", "pretty", PartOfSpeech::Adjective},
        {"geese", "goose", PartOfSpeech::Noun},  // irregular plural
        {"CITIES", "city", PartOfSpeech::Noun},  // -ies -> -y
        {"Walked", "walk", PartOfSpeech::Verb},  // -ed, any case
        {"TAKING", "take", PartOfSpeech::Verb},  // -ing -> -e
        {"HOUSE", "house", PartOfSpeech::Noun},  // a base form stays itself
    };
    for (const auto& c : cases) {
        const auto senses = defs->define(c.word);
        ASSERT_FALSE(senses.empty()) << c.word;
        EXPECT_LE(senses.size(), 3u) << c.word;
        EXPECT_EQ(senses.front().lemma, c.base) << c.word;
        EXPECT_EQ(senses.front().part, c.part) << c.word;
        for (const auto& s : senses) {
            EXPECT_FALSE(s.gloss.empty()) << c.word;
            EXPECT_EQ(s.gloss.find('"'), std::string::npos) << c.word << ": " << s.gloss;
            EXPECT_LE(s.gloss.size(), Definitions::kMaxGlossLength) << c.word;
        }
    }
}

TEST(Definitions, WordsWordNetLacksComeFromTheSecondSourceWhenAsked) {
    const std::vector<std::string> wanted = {"and", "ort", "doth", "the", "zzqxv", "house"};
    const auto defs = Definitions::load(DefinitionSources{}, wanted);
    ASSERT_TRUE(defs) << "the dictionaries are missing (Debian packages wordnet-base, dict-gcide)";
    struct Case {
        const char* word;
        PartOfSpeech part;
        const char* glossStart;
    };
    const Case cases[] = {
        {"AND", PartOfSpeech::Conjunction, ""},
        {"ORT", PartOfSpeech::Noun, "A morsel left at a meal"},
        {"ORTS", PartOfSpeech::Noun,
         "A morsel left at a meal"},  // a plural of a second-source word
        {"DOTH", PartOfSpeech::Verb, "3d pers. sing. pres. of Do"},
        {"THE", PartOfSpeech::Other, "A word placed before nouns"},
    };
    for (const auto& c : cases) {
        const auto senses = defs->define(c.word);
        ASSERT_FALSE(senses.empty()) << c.word;
        EXPECT_EQ(senses.front().part, c.part) << c.word << ": " << senses.front().gloss;
        EXPECT_TRUE(senses.front().gloss.starts_with(c.glossStart))
            << c.word << ": " << senses.front().gloss;
        for (const auto& s : senses)
            EXPECT_EQ(s.gloss.find_first_of("[]{}\\"), std::string::npos)
                << c.word << ": " << s.gloss;
    }
    // Only asked-for words are read from it, and WordNet's words keep WordNet's senses.
    EXPECT_EQ(defs->secondSourceCount(), 4u);
    EXPECT_EQ(defs->define("HOUSE").front().part, PartOfSpeech::Noun);

    engine::LogCapture capture;
    const auto alone =
        Definitions::load(DefinitionSources{kDefaultWordNetFolder, "/nonexistent/gcide"}, wanted);
    ASSERT_TRUE(alone);  // WordNet still serves
    EXPECT_EQ(capture.errorCount(), 1);
    EXPECT_TRUE(alone->define("ORT").empty());
}

TEST(Definitions, WordsThatAreNotPlainLettersOrUnknownDefineNothing) {
    const Definitions* defs = wordnet();
    ASSERT_NE(defs, nullptr);
    for (const char* word : {"", "ice cream", "x-ray", "caf\xc3\xa9", "zzqxv",
                             "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "run;drop"})
        EXPECT_TRUE(defs->define(word).empty()) << word;
    EXPECT_EQ(defs->define("RUN", 1).size(), 1u);
}

TEST(Definitions, RefusedWordsAreNeverDefinedNorShownInAGloss) {
    const auto refused = [](std::string_view w) { return w == "horse" || w == "feline"; };
    const auto defs = Definitions::load(kDefaultWordNetFolder, refused);
    ASSERT_TRUE(defs);
    EXPECT_TRUE(defs->define("HORSE").empty());
    EXPECT_TRUE(defs->define("HORSES").empty());
    // Every sense of "cat" that mentions a feline is gone; what is left does not say it.
    for (const auto& s : defs->define("CAT")) EXPECT_EQ(s.gloss.find("feline"), std::string::npos);
}

// A tiny database in a temporary folder: one good lemma, lines pointing past the data or at
// the wrong line, a missing exception list.
TEST(Definitions, DamagedDatabasesAreReadAsFarAsTheyHoldAndAMissingPartIsAnError) {
    testing::TempFolder folder;
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder.path() / name, std::ios::binary) << text;
    };
    const std::string good = "00000000 05 n 01 tree 0 000 | a tall plant; \"an old tree\"\n";
    const std::string data = "  licence line\n" + good;
    const auto offset = std::to_string(data.find(good));
    const auto pad = [](std::string s) { return std::string(8 - s.size(), '0') + s; };
    std::string line = good;
    line.replace(0, 8, pad(offset));
    const std::string noun = "  licence line\n" + line;
    write("data.noun", noun);
    write("index.noun", "tree n 1 0 1 1 " + pad(offset) +
                            "\n"
                            "wrong n 1 0 1 0 00000001\n"  // not the start of a line
                            "past n 1 0 1 0 99999999\n"   // beyond the file
                            "short n 3 0 3 0 " +
                            pad(offset) + "\n");  // fewer offsets than said
    for (const char* part : {"verb", "adj", "adv"}) {
        write((std::string("index.") + part).c_str(), "");
        write((std::string("data.") + part).c_str(), "");
    }
    const auto defs = Definitions::load(folder.path());
    ASSERT_TRUE(defs);
    ASSERT_EQ(defs->define("TREES").size(), 1u);
    EXPECT_EQ(defs->define("TREES")[0].gloss, "a tall plant");
    for (const char* w : {"wrong", "past", "short"}) EXPECT_TRUE(defs->define(w).empty()) << w;

    std::filesystem::remove(folder.path() / "data.verb");
    engine::LogCapture capture;
    EXPECT_FALSE(Definitions::load(folder.path()));
    EXPECT_EQ(capture.errorCount(), 1);
}

}  // namespace
}  // namespace server::words
