// The scene registry and the demo classic game.
#include <algorithm>
#include <map>
#include <set>

#include "engine/ui/EventSystem.h"
#include "game/scenes/DemoClassicGame.h"
#include "tests/game/classic/ClassicFixture.h"

namespace game::testing {
namespace {

// Both scene tests below walk this list, so a new scene is covered by them only once its name is
// added here.
const char* const kAllScenes[] = {"StartNew",
                                  "Game2020",
                                  "gameSolo",
                                  "Tutorial2020",
                                  "ClassicGame",
                                  "ClassicGameUntimed",
                                  "ClassicLevelEndSuccess",
                                  "ClassicLevelEndFail",
                                  "ClassicGameEnd",
                                  "ClassicLevelEndUntimed",
                                  "Globalrank2020",
                                  "Buy2020",
                                  "Profile2020",
                                  "Settings2020"};

class ScenesTest : public ClassicTest {};

TEST_F(ScenesTest, EverySceneNameHasAScene) {
    for (const char* name : kAllScenes) EXPECT_TRUE(engine::Scenes::has(name)) << name;
}

TEST_F(ScenesTest, EverySceneLoadsAndRunsItsFirstFrames) {
    // The name is compared after three frames, so a scene that fails to become current, or that
    // moves on to another by itself in that time, fails here.
    for (const char* name : kAllScenes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(d().loadScene(name));
        d().step(3);
        EXPECT_EQ(eng().sceneName(), name);
        EXPECT_FALSE(eng().roots().empty());
    }
}

// Starts the demo over leftovers of another game, once timed and once untimed. The level number is
// 5 beforehand, so reading 1 afterwards shows that the start reset it.
TEST_F(ScenesTest, TheDemoGameStartsFromItsFirstLevel) {
    struct Case {
        bool timed;
        const char* scene;
    };
    for (const Case c : {Case{true, "ClassicGame"}, Case{false, "ClassicGameUntimed"}}) {
        SCOPED_TRACE(c.scene);
        // Without this the second case could pass on the game that the first case left behind.
        Globals.classicGames.reset();
        Globals.CLcurrentLevel = 5;
        Globals.CLprevPoints = 70;
        ASSERT_TRUE(scenes::startDemoClassicGame(c.timed));
        d().step(2);  // the load at the end of the first frame, the level's start in the next
        EXPECT_TRUE(Globals.isInitialized);
        ASSERT_EQ(eng().sceneName(), c.scene);
        ASSERT_TRUE(Globals.classicGames.has_value());
        EXPECT_EQ(Globals.classicGames->size(), 3u);
        EXPECT_EQ(Globals.CLMaxLevels, 3);
        EXPECT_EQ(Globals.CLcurrentLevel, 1);
        EXPECT_EQ(Globals.score, 0);
        std::string rack;
        for (const auto& l : Globals.classic_letters) rack += l;
        // Sorting makes the check independent of the order in which the letters are held; AELNPT
        // is PLANET sorted.
        std::sort(rack.begin(), rack.end());
        EXPECT_EQ(rack, "AELNPT");
        // The demo is not kept as the saved classic game.
        EXPECT_FALSE(Globals.ClGetGame());
    }
}

// Checks the demo data by itself, without loading a scene: the words against the keyword, and the
// target words against the 48 board cells in both directions.
TEST_F(ScenesTest, TheDemoLevelsAreConsistent) {
    auto read = protocol::JoinClassicResponse::CreateFromJSON(scenes::demoClassicGameJson());
    ASSERT_TRUE(read) << read.error;
    ASSERT_TRUE(read->classic_games.has_value());
    const auto& games = *read->classic_games;
    EXPECT_EQ(read->classic_roundcount, static_cast<int>(games.size()));
    EXPECT_GT(read->classic_boardtime, 0);
    std::set<std::string> keywords;
    for (const auto& g : games) {
        ASSERT_TRUE(g.classic_keyword.has_value());
        const std::string key = *g.classic_keyword;
        SCOPED_TRACE(key);
        EXPECT_EQ(key.size(), 6u);
        keywords.insert(key);
        // This stops the test on a wrong size because the code below indexes cells 0 to 47
        // directly.
        ASSERT_EQ(g.classic_boardletters.size(), 48u);
        const std::set<std::string> words(g.classic_words.begin(), g.classic_words.end());
        // The set drops repeats, so it is smaller than the list when a word occurs twice.
        EXPECT_EQ(words.size(), g.classic_words.size()) << "a word is listed twice";
        // Takes one copy of a letter from the rack for each letter of the word, and also refuses
        // words shorter than three letters.
        auto fromRack = [&](const std::string& w) {
            std::multiset<char> left(key.begin(), key.end());
            for (char ch : w) {
                auto it = left.find(ch);
                if (it == left.end()) return false;
                left.erase(it);
            }
            return w.size() >= 3;
        };
        for (const auto& w : g.classic_words) EXPECT_TRUE(fromRack(w)) << w;
        for (const auto& w : g.classic_rarewords) EXPECT_TRUE(words.count(w)) << w;
        std::set<int> covered;
        for (const auto& t : g.classic_targetwords) {
            ASSERT_TRUE(t.word.has_value());
            EXPECT_TRUE(words.count(*t.word)) << *t.word;
            // Letter k of the word belongs to the cell at indexes[k], so the loop below may read
            // both by the same k only when the lengths agree.
            ASSERT_EQ(t.indexes.size(), t.word->size()) << *t.word;
            for (std::size_t k = 0; k < t.indexes.size(); ++k) {
                // The indexes are stored as text. The range is asserted before the number is used,
                // since operator[] on the board does not check it.
                const int idx = std::stoi(t.indexes[k]);
                ASSERT_GE(idx, 0);
                ASSERT_LT(idx, 48);
                // Where two target words cross, both name the same cell, so this check also makes
                // them agree on its letter.
                EXPECT_EQ(g.classic_boardletters[static_cast<std::size_t>(idx)],
                          std::string(1, (*t.word)[k]))
                    << *t.word << " cell " << idx;
                covered.insert(idx);
            }
        }
        // Works both ways: a letter that no target word covers fails, and so does a covered cell
        // holding "-".
        for (int i = 0; i < 48; ++i)
            EXPECT_EQ(g.classic_boardletters[static_cast<std::size_t>(i)] != "-",
                      covered.count(i) == 1)
                << "cell " << i;
    }
    // The set keeps one copy of each keyword, so the sizes differ when two levels share one.
    EXPECT_EQ(keywords.size(), games.size());
}

// Plays the three levels by submitting only their target words, which are read from the same demo
// data the game is started from.
TEST_F(ScenesTest, TheWholeDemoCanBeWonLevelAfterLevel) {
    auto read = protocol::JoinClassicResponse::CreateFromJSON(scenes::demoClassicGameJson());
    ASSERT_TRUE(read);
    ASSERT_TRUE(scenes::startDemoClassicGame(true));
    for (std::size_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(level + 1);
        d().step(2);
        ASSERT_EQ(eng().sceneName(), "ClassicGame");
        for (const auto& t : (*read->classic_games)[level].classic_targetwords) submit(*t.word);
        // Finding the last target does not change the scene at once; the end screen is expected
        // within these 2.1 seconds.
        d().advance(2.1);
        // The index counts from zero: 0 and 1 lead to the success screen, and 2, the last level,
        // goes straight to the game end.
        const char* next = level < 2 ? "ClassicLevelEndSuccess" : "ClassicGameEnd";
        ASSERT_EQ(eng().sceneName(), next);
        if (level < 2) {
            // Loading the scene directly takes the place of tapping the continue button. The last
            // level skips this, so the final check sees the state at the game end.
            ASSERT_TRUE(d().loadScene("ClassicGame"));
        }
    }
    // The loop never sets the level number, so 3 shows that the game advanced it between levels
    // and did not step past the last one.
    EXPECT_EQ(Globals.CLcurrentLevel, 3);
}

}  // namespace
}  // namespace game::testing
