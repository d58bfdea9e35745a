// The demo game's word lists against the word lists of the reference server: a level lists
// every word its rack spells, nothing else, and marks as rare exactly the words the server
// counts as rare.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/scenes/DemoClassicGame.h"
#include "protocol/JoinClassicRequest.h"
#include "server/words/Dictionary.h"

namespace game::testing {
namespace {

// Each rack letter can be used once. With the rack PLANET, PLAN passes, but TENT fails at its
// second T because the first T has already been taken out.
bool spells(const std::string& rack, const std::string& word) {
    std::multiset<char> left(rack.begin(), rack.end());
    for (char ch : word) {
        auto it = left.find(ch);
        if (it == left.end()) return false;
        // Erasing through the iterator takes out one copy. Erasing by value would drop every equal
        // letter and wrongly refuse words that use a doubled rack letter twice.
        left.erase(it);
    }
    return true;
}

// A set iterates in sorted order, so equal sets give equal text, and a failed comparison prints
// the words themselves.
std::string joined(const std::set<std::string>& words) {
    std::string s;
    for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

TEST(DemoWordLists, EveryLevelListsEveryWordItsRackSpells) {
    // The scowl lists are a build dependency of the server.
    static const auto dict = server::words::Dictionary::load();
    ASSERT_TRUE(dict.has_value()) << "the server's word lists cannot be read";
    auto read = protocol::JoinClassicResponse::CreateFromJSON(scenes::demoClassicGameJson());
    ASSERT_TRUE(read) << read.error;
    ASSERT_TRUE(read->classic_games.has_value());
    // With no levels the loop below would pass without checking anything.
    ASSERT_FALSE(read->classic_games->empty());
    for (const auto& level : *read->classic_games) {
        const std::string rack = level.classic_keyword.value_or("");
        SCOPED_TRACE(rack);
        std::set<std::string> expected, expectedRare, targets;
        for (const auto& t : level.classic_targetwords) targets.insert(t.word.value_or(""));
        for (std::size_t i = 0; i < dict->size(); ++i) {
            const std::string& w = dict->words()[i];
            // Words of one or two letters do not count, so a level that lists one fails as having
            // an extra word.
            if (w.size() < 3 || !spells(rack, w)) continue;
            expected.insert(w);
            // A target word is left out of the expected rare words even when its size counts as
            // rare, so a level that also lists it as rare fails the comparison below.
            if (server::words::isRareSize(dict->sizeAt(i)) && !targets.count(w))
                expectedRare.insert(w);
        }
        const std::set<std::string> listed(level.classic_words.begin(), level.classic_words.end());
        const std::set<std::string> rare(level.classic_rarewords.begin(),
                                         level.classic_rarewords.end());
        // The two differences are taken separately so that a failure tells a forgotten word from
        // one that should not be listed.
        std::set<std::string> missing, extra;
        for (const auto& w : expected)
            if (!listed.count(w)) missing.insert(w);
        for (const auto& w : listed)
            if (!expected.count(w)) extra.insert(w);
        EXPECT_TRUE(missing.empty()) << "missing: " << joined(missing);
        EXPECT_TRUE(extra.empty()) << "not a word of the server: " << joined(extra);
        EXPECT_EQ(joined(rare), joined(expectedRare));
        // The comparisons above use the targets only to filter rare words, so their presence in
        // the dictionary needs its own check.
        for (const auto& t : targets) EXPECT_TRUE(dict->contains(t)) << t;
    }
}

}  // namespace
}  // namespace game::testing
