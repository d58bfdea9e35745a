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

// The first sense of `word`: its part of speech, its lemma (unless null) and how its gloss
// starts; no sense may hold a character of `banned` (the dictionary's markup, quotations).
void expectFirstSense(const Definitions& defs, const char* word, PartOfSpeech part,
                      const char* lemma, const char* glossStart, const char* banned) {
    const auto senses = defs.define(word);
    ASSERT_FALSE(senses.empty()) << word;
    EXPECT_EQ(senses.front().part, part) << word << ": " << senses.front().gloss;
    if (lemma != nullptr) {
        EXPECT_EQ(senses.front().lemma, lemma) << word;
    }
    EXPECT_TRUE(senses.front().gloss.starts_with(glossStart))
        << word << ": " << senses.front().gloss;
    for (const auto& s : senses)
        EXPECT_EQ(s.gloss.find_first_of(banned), std::string::npos) << word << ": " << s.gloss;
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
    for (const auto& c : cases)
        expectFirstSense(*defs, c.word, c.part, nullptr, c.glossStart, "[]{}\\");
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

// Words whose entries the second source holds in a form a plain headword match misses, and
// words only our glossary defines, against the sense each must get.
TEST(Definitions, SecondSourceEntriesAreFoundUnderVariantsFormsAndBasesAndTheGlossaryComesLast) {
    struct Case {
        const char* word;
        PartOfSpeech part;
        const char* lemma;
        const char* glossStart;
    };
    const Case cases[] = {
        // An etymology before the definition, holding brackets of its own.
        {"THIS", PartOfSpeech::Pronoun, "this", "As a demonstrative pronoun"},
        {"RATHE", PartOfSpeech::Adjective, "rathe", "Coming before others"},  // "Rath, Rathe"
        {"DEVA", PartOfSpeech::Noun, "deva", "A god"},             // "Dev, or Deva \De\"va\"
        {"COED", PartOfSpeech::Noun, "coed", "a female student"},  // "co-ed"
        {"NEATH", PartOfSpeech::Preposition, "neath", "An abbreviation of Beneath"},  // "'Neath"
        // Forms an entry's head lists: "[imp. & p. p. {Sledded}", "[Compar. {Sweatier}",
        // "pl. {Obeli}", and a spelling the body names: "[Written also {dob}.]".
        {"SLEDDED", PartOfSpeech::Verb, "sled", "To convey or transport on a sled"},
        {"SWEATIER", PartOfSpeech::Adjective, "sweaty", "Moist with sweat"},
        {"OBELI", PartOfSpeech::Noun, "obelus", "A mark"},
        {"DOB", PartOfSpeech::Noun, "doupe", "The carrion crow"},
        // An inflected word the index lacks, through its base's entry in the ending's part of
        // speech, never through an entry that is itself a form ("Met: imp. & p. p. of Meet").
        {"WILED", PartOfSpeech::Verb, "wile", "To practice artifice upon"},
        {"METED", PartOfSpeech::Verb, "mete", "To find the quantity"},
        // Entries whose part of speech, if any, leads the line after the headword.
        {"SAITH", PartOfSpeech::Verb, "saith", "3d pers. sing. pres. of Say"},
        {"WAST", PartOfSpeech::Other, "wast", "The second person singular of the verb be"},
        // A usage note before the numbered senses is no definition.
        {"OTHERS", PartOfSpeech::Pronoun, "other", "Different from that which"},
        // A numbered sense ends at its source line, before the quotation under it.
        {"SONDE", PartOfSpeech::Noun, "sonde", "That which is sent"},
        // A sense that only refers to another spelling gives way to that word's senses.
        {"ARTSY", PartOfSpeech::Adjective, "arty", "showily imitative of art"},  // "same as arty"
        {"CHICCORY", PartOfSpeech::Noun, "chicory", "the dried root of the chicory plant"},
        // ... but not one naming a part of the word: "Unmet: See met." is about un-, not meet.
        {"UNMET", PartOfSpeech::Other, "unmet", "See met"},
        // Latin plurals of WordNet's nouns.
        {"ILEA", PartOfSpeech::Noun, "ileum", "the part of the small intestine"},
        // Our glossary: NAE is no plural of Na, TASS no plural of "tas, a heap".
        {"NAE", PartOfSpeech::Adverb, "nae", "no; not"},
        {"TASS", PartOfSpeech::Noun, "tass", "a small cup"},
        {"EMOS", PartOfSpeech::Noun, "emo", "a style of rock music"},
        {"RESAT", PartOfSpeech::Verb, "resit", "to take an examination again"},
    };
    std::vector<std::string> wanted;
    for (const auto& c : cases) wanted.emplace_back(c.word);
    engine::LogCapture capture;
    const auto defs = Definitions::load(DefinitionSources{}, wanted);
    ASSERT_TRUE(defs) << "the dictionaries are missing (Debian packages wordnet-base, dict-gcide)";
    EXPECT_EQ(capture.errorCount(), 0);  // every glossary line is understood
    for (const auto& c : cases)
        expectFirstSense(*defs, c.word, c.part, c.lemma, c.glossStart, "[]{}\\\"");
}

TEST(Definitions, TheGlossaryHoldsOnlyWordsNoDictionaryDefinesAndRefusesBlockedWords) {
    const Dictionary* dict = testing::scowl();
    ASSERT_NE(dict, nullptr);
    // As the server loads them: a gloss holding a blocked word is no definition.
    const auto blocked = [&](std::string_view w) { return dict->isBlocked(w); };
    DefinitionSources noGlossary;
    noGlossary.glossary = false;
    const auto withGlossary = Definitions::load(DefinitionSources{}, {}, blocked);
    ASSERT_TRUE(withGlossary);
    ASSERT_GT(withGlossary->glossaryCount(), 0u);
    // Every glossary word asked of both dictionaries: none may define it already.
    std::vector<std::string> words;
    std::ifstream in(std::string(LEXITORN_SOURCE_DIR) + "/server/words/data/glossary.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') words.push_back(line.substr(0, line.find('\t')));
    ASSERT_EQ(words.size(), withGlossary->glossaryCount());
    const auto dictionaries = Definitions::load(noGlossary, words, blocked);
    ASSERT_TRUE(dictionaries);
    for (const auto& w : words) {
        EXPECT_FALSE(withGlossary->define(w).empty()) << w;
        EXPECT_TRUE(dictionaries->define(w).empty())
            << w << ": " << dictionaries->define(w)[0].gloss;
    }
    // A refused word, and a refused word in a gloss, leave their entries out.
    const auto refused = [](std::string_view w) { return w == "feta" || w == "music"; };
    const auto kept = Definitions::load(DefinitionSources{}, {}, refused);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->define("FETA").empty());
    EXPECT_TRUE(kept->define("EMO").empty());  // "a style of rock music ..."
    EXPECT_FALSE(kept->define("OUD").empty());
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
