/*
 * Checks the word dictionary, its block list, the prefix trie and the seeded random generator.
 * Most dictionary tests write small lists into a temporary folder, point the options at it, load,
 * and compare the answers with what the fixture text allows. One test builds a dictionary from
 * words in memory, and another uses the lists installed on the machine, shared through the support
 * header. The trie and random tests touch no files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "server/words/Dictionary.h"
#include "server/words/SeededRandom.h"
#include "tests/server/words/WordsTestSupport.h"

namespace server::words {
namespace {

using testing::TempFolder;

// A small word folder with the cases the loader must sort out.
void writeFixture(const TempFolder& dir) {
    // The number after the dot becomes the size of the words inside, so "cat" gets 10. HELLO is
    // expected later without its carriage return, and ZEBRA although its line has no end.
    dir.write("english-words.10",
              "cat\n"
              "dog's\n"        // possessive
              "Dog\n"          // capital
              "caf\xc3\xa9\n"  // accent
              "ab\n"           // too short
              "abcdefghijk\n"  // too long
              "fuck\n"         // on the block list
              "hello\r\n"      // CRLF line end
              "\n"
              "zebra");  // no final line break
    // "cat" and "hello" repeat at a larger size and must keep 10; "zebras" is new here and gets
    // 35.
    dir.write("english-words.35", "cat\nzebras\nhello\n");
    dir.write("american-words.20", "color\n");
    // Above the default limit, so this list counts only when a test raises maxSize.
    dir.write("english-words.80", "obscure\n");
    dir.write("british-words.10", "colour\n");
    dir.write("english-upper.10", "Paris\n");
    dir.write("english-contractions.10", "isn't\n");
    // The last two names have a suffix that is not a plain number. Their words would pass the word
    // rules, so finding JUNK or BACKUP would mean the file had been read.
    dir.write("english-words.x", "junk\n");
    dir.write("english-words.10.bak", "backup\n");
}

TEST(Dictionary, KeepsOnlyPlainWordsOfTheListsItReads) {
    TempFolder dir;
    writeFixture(dir);
    DictionaryOptions options;
    options.folder = dir.str();
    const auto dict = Dictionary::load(options);
    ASSERT_TRUE(dict.has_value());

    // Words come back in upper case and sorted, whichever list they came from.
    const std::vector<std::string> expected = {"CAT", "COLOR", "HELLO", "ZEBRA", "ZEBRAS"};
    EXPECT_EQ(dict->words(), expected);
    EXPECT_EQ(dict->maxSize(), 35);

    struct Case {
        const char* word;
        int size;
    };
    // Size 0 stands for "not in the dictionary". Lookups ignore case, and CA is absent although
    // CAT begins with it.
    const Case cases[] = {
        {"CAT", 10},    {"cat", 10},    {"Cat", 10},   {"HELLO", 10}, {"ZEBRA", 10},
        {"ZEBRAS", 35}, {"COLOR", 20},  {"DOG", 0},    {"DOG'S", 0},  {"AB", 0},
        {"FUCK", 0},    {"OBSCURE", 0}, {"COLOUR", 0}, {"PARIS", 0},  {"ISN'T", 0},
        {"JUNK", 0},    {"BACKUP", 0},  {"CA", 0},     {"", 0},       {"ABCDEFGHIJK", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dict->sizeOf(c.word), c.size) << c.word;
        EXPECT_EQ(dict->contains(c.word), c.size != 0) << c.word;
    }
    EXPECT_TRUE(dict->isBlocked("fuck"));
    EXPECT_TRUE(dict->isBlocked("FUCK"));
    EXPECT_FALSE(dict->isBlocked("cat"));
}

TEST(Dictionary, ReadsLargerSizesOnlyWhenAsked) {
    TempFolder dir;
    writeFixture(dir);
    DictionaryOptions options;
    options.folder = dir.str();
    // The limit is inclusive: the size 10 list is still read, those of 20 and 35 are not.
    options.maxSize = 10;
    auto dict = Dictionary::load(options);
    ASSERT_TRUE(dict.has_value());
    EXPECT_FALSE(dict->contains("ZEBRAS"));
    EXPECT_FALSE(dict->contains("COLOR"));
    EXPECT_EQ(dict->sizeOf("CAT"), 10);

    options.maxSize = 95;
    dict = Dictionary::load(options);
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->sizeOf("OBSCURE"), 80);
}

TEST(Dictionary, BlockListFileAddsToTheBuiltInOne) {
    TempFolder dir;
    writeFixture(dir);
    // The entry "Zebra" has padding and a capital, yet must remove ZEBRA, which this fixture
    // otherwise supplies.
    dir.write("blocked.txt", "# words kept out\n  Zebra  \n\nCAT\n");
    DictionaryOptions options;
    options.folder = dir.str();
    options.blockListFile = (dir.path() / "blocked.txt").string();
    const auto dict = Dictionary::load(options);
    ASSERT_TRUE(dict.has_value());
    EXPECT_FALSE(dict->contains("ZEBRA"));
    EXPECT_FALSE(dict->contains("CAT"));
    EXPECT_TRUE(dict->contains("ZEBRAS"));  // exact words only
    EXPECT_FALSE(dict->contains("FUCK"));   // the built-in list still applies
    EXPECT_TRUE(dict->isBlocked("zebra"));
    EXPECT_TRUE(dict->isBlocked("fuck"));
}

TEST(Dictionary, FailuresAreLoggedAndEndTheLoad) {
    TempFolder dir;
    writeFixture(dir);
    // Serves two cases: a folder without lists, and a block list path that is a folder. It must
    // live until the loop ends, since its destructor removes the folder.
    TempFolder empty;
    struct Case {
        const char* name;
        std::string folder;
        std::string blockList;
    };
    const Case cases[] = {
        {"missing folder", (dir.path() / "nowhere").string(), ""},
        {"no word list", empty.str(), ""},
        {"unreadable block list", dir.str(), (dir.path() / "missing.txt").string()},
        {"block list is a folder", dir.str(), empty.str()},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the expected count at exactly one.
        engine::LogCapture log;
        DictionaryOptions options;
        options.folder = c.folder;
        options.blockListFile = c.blockList;
        EXPECT_FALSE(Dictionary::load(options).has_value()) << c.name;
        EXPECT_EQ(log.errorCount(), 1) << c.name;
    }
}

TEST(Dictionary, SkipsAListThatCannotBeRead) {
    TempFolder dir;
    dir.write("english-words.10", "cat\n");
    // A folder with a list's name matches the pattern but cannot be read as a file. Unlike a bad
    // block list, this costs one logged error and the load goes on.
    std::filesystem::create_directory(dir.path() / "english-words.20");
    engine::LogCapture log;
    DictionaryOptions options;
    options.folder = dir.str();
    const auto dict = Dictionary::load(options);
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->words(), std::vector<std::string>{"CAT"});
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("english-words.20"));
}

TEST(Dictionary, FromWordsAppliesTheSameRules) {
    // The three spellings of "tree" merge into one. "x-ray" falls to its hyphen, "shit" to the
    // list passed in, and "bad" to size 0, which means absent.
    const auto dict = Dictionary::fromWords(
        {{"tree", 35}, {"Tree", 10}, {"tree", 10}, {"x-ray", 10}, {"shit", 10}, {"bad", 0}},
        {"SHIT"});
    EXPECT_EQ(dict.words(), std::vector<std::string>{"TREE"});
    EXPECT_EQ(dict.sizeOf("tree"), 10);  // the smallest size of a repeated word
    EXPECT_TRUE(dict.isBlocked("shit"));
}

TEST(Dictionary, BlockListParsing) {
    // Entries are trimmed, put in lower case, sorted and made unique, so "Foo" and "foo" become
    // one; blank and # lines are dropped.
    EXPECT_EQ(parseBlockList("  Foo\r\n#note\n\nbar\t\nfoo\n"),
              (std::vector<std::string>{"bar", "foo"}));
    EXPECT_TRUE(parseBlockList("").empty());
    const auto& builtin = builtinBlockList();
    // An empty list would pass the two order checks below without proving anything.
    ASSERT_FALSE(builtin.empty());
    EXPECT_TRUE(std::is_sorted(builtin.begin(), builtin.end()));
    EXPECT_TRUE(std::adjacent_find(builtin.begin(), builtin.end()) == builtin.end());
}

TEST(Dictionary, InstalledScowlLists) {
    const Dictionary* dict = testing::scowl();
    ASSERT_NE(dict, nullptr) << "the scowl word lists are missing (Debian package scowl)";
    EXPECT_GT(dict->size(), 50000u);
    EXPECT_EQ(dict->maxSize(), kDefaultMaxSize);

    const auto& words = dict->words();
    // Looks for a neighbouring pair that does not strictly rise. Both a repeat and a wrong order
    // would match, so finding none proves the two properties in one pass.
    EXPECT_TRUE(std::adjacent_find(words.begin(), words.end(),
                                   [](const std::string& a, const std::string& b) {
                                       return !(a < b);
                                   }) == words.end())
        << "words are sorted and unique";
    // ASSERT ends the test at the first bad word, rather than printing a failure for thousands.
    // sizeAt takes the same index as words().
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        ASSERT_GE(w.size(), kMinWordLength) << w;
        ASSERT_LE(w.size(), kMaxWordLength) << w;
        ASSERT_TRUE(std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            << w;
        ASSERT_GE(dict->sizeAt(i), 10) << w;
        ASSERT_LE(dict->sizeAt(i), kDefaultMaxSize) << w;
    }
    for (const std::string& blocked : builtinBlockList()) {
        EXPECT_FALSE(dict->contains(blocked)) << blocked;
    }
    // Common words are basic, a few rarer ones rare; proper names and contractions are out.
    EXPECT_TRUE(isBasicSize(dict->sizeOf("HOUSE")));
    EXPECT_TRUE(isBasicSize(dict->sizeOf("PLANET")));
    EXPECT_TRUE(dict->contains("COLOR"));
    EXPECT_FALSE(dict->contains("AARON"));
    // Would appear if the loader stripped apostrophes instead of dropping the word.
    EXPECT_FALSE(dict->contains("ISNT"));
    EXPECT_FALSE(dict->contains("NASA"));
}

TEST(WordTrie, WalksPrefixesAndWords) {
    // The trie reports a word as its index in this vector.
    const std::vector<std::string> words = {"CAT", "CATS", "COT", "DOG"};
    const WordTrie trie(words);
    EXPECT_EQ(trie.word(trie.find("CAT")), 0);
    EXPECT_EQ(trie.word(trie.find("CATS")), 1);
    EXPECT_EQ(trie.word(trie.find("COT")), 2);
    EXPECT_EQ(trie.word(trie.find("DOG")), 3);
    // CA is a node on the way to CAT but ends no word, so find succeeds while word gives -1.
    EXPECT_EQ(trie.word(trie.find("CA")), -1);
    EXPECT_NE(trie.find("CA"), WordTrie::kNone);
    EXPECT_EQ(trie.find("CAB"), WordTrie::kNone);
    // Unlike the dictionary, the trie does not fold case.
    EXPECT_EQ(trie.find("cat"), WordTrie::kNone);
    // One bit per letter, A being bit 0. After C come A and O, bits 0 and 14, so the mask is 1 +
    // 16384 = 16385.
    EXPECT_EQ(trie.childMask(trie.find("C")), (1u << ('A' - 'A')) | (1u << ('O' - 'A')));
    EXPECT_FALSE(trie.hasChildren(trie.find("CATS")));
    // A missing node is accepted as input, so a walk can carry on past a miss.
    EXPECT_EQ(trie.child(WordTrie::kNone, 0), WordTrie::kNone);
    EXPECT_EQ(trie.word(WordTrie::kNone), -1);
    EXPECT_EQ(WordTrie().find("A"), WordTrie::kNone);
}

TEST(SeededRandom, RepeatableAndInRange) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.next64();
        EXPECT_EQ(x, b.next64());
        // One difference is enough; the three generators advance together on each pass.
        differs |= x != c.next64();
    }
    EXPECT_TRUE(differs);

    SeededRandom r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is excluded, leaving the seven values -3 to 3. The fixed seed makes the
        // coverage check below repeatable.
        const int v = r.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.below(0), 0u);

    // Indexes 0 and 2 weigh nothing and must not be drawn.
    const int weights[] = {0, 3, 0, 1};
    for (int i = 0; i < 500; ++i) {
        const auto k = r.weighted(weights);
        ASSERT_TRUE(k == 1 || k == 3) << k;
    }

    std::vector<int> items = {1, 2, 3, 4, 5, 6, 7, 8};
    r.shuffle(items);
    // Sorting a copy shows that no item was lost or doubled; the shuffled order itself is not
    // checked.
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace server::words
