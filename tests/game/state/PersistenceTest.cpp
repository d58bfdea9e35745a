// Stored player state: identity, counters, sound, tutorial flag, review rules and the saved
// classic game, on a real store file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <regex>
#include <set>

#include "StateFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/state/Globals.h"
#include "game/state/TutorialHelperCls.h"
#include "game/state/WallClock.h"

namespace game {
namespace {

// Short names for the shared state in these tests.
using GT = class Globals;
// A reference to the one shared object. Resetting it and loading again therefore stands for a
// restart of the app, as far as memory is concerned.
auto& G = Globals;
using testing::StateTest;
using namespace std::chrono;

// Local time of the test process for the life of the object.
class ScopedTimeZone {
  public:
    // Switches the process to another time zone and remembers the old one. The change affects the
    // whole process, so objects of this class should be scoped tightly and destroyed in reverse
    // order of creation.
    explicit ScopedTimeZone(const char* tz) {
        // The text is copied into a string at once, because the pointer from getenv may no longer
        // be valid after setenv changes the variable.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // The C library keeps its own idea of the zone, and tzset makes it read TZ again.
        tzset();
    }
    // A variable that was absent before is removed and not set to an empty text, which the C
    // library would treat as a setting of its own.
    ~ScopedTimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    // Empty means that TZ was not set at all, which is different from being set to an empty text.
    std::optional<std::string> old_;
};

// A UTC instant with a fraction of the second in units of 100 ns.
system_clock::time_point utc(sys_days day, int h, int m, int s, long long ticks100ns) {
    // The fraction counts ten-millionths of a second, so 1234567 stands for 0.1234567 s. The
    // explicit cast is needed because a clock with a coarser unit would not accept the value
    // implicitly.
    return system_clock::time_point(day) + hours(h) + minutes(m) + seconds(s) +
           duration_cast<system_clock::duration>(
               duration<long long, std::ratio<1, 10000000>>(ticks100ns));
}

// The instant is captured by value, so the clock stands still and each reading gives the same
// time, also after the caller's variable is gone.
void useClock(system_clock::time_point t) {
    WallClock::set([t] { return t; });
}

class Identity : public StateTest {};

// Walks through a first start and then a restart. Both halves use loadUserInfo(), and only what
// the store holds decides whether an identity is generated.
TEST_F(Identity, FreshInstallGeneratesAndSavesNameAndId) {
    ScopedTimeZone tz("UTC0");
    // The id is built from this instant: 2024, 03, 05, then 02 for 14 h on a twelve-hour clock, 05
    // minutes and the fraction 1234567. The 37 seconds do not appear in it.
    useClock(utc(year{2024} / March / 5, 14, 5, 37, 1234567));
    engine::LogCapture log;
    G.loadUserInfo();

    EXPECT_TRUE(std::regex_match(G.playername, std::regex("gs_[a-y]{3}[1-9][0-9]?[a-y]")))
        << G.playername;
    EXPECT_EQ(G.id, "2024030502051234567");
    EXPECT_TRUE(G.firstGame);
    EXPECT_TRUE(log.has("BUILD ID"));
    EXPECT_TRUE(log.has("Old id is "));
    EXPECT_TRUE(log.has("New id is 2024030502051234567"));
    EXPECT_EQ(G.playerFBId, "notdefined");
    // Loading gives a single space when no name is stored, not the empty string that the field
    // starts with, so a test for emptiness behaves differently after loading.
    EXPECT_EQ(G.playerFBName, " ");
    EXPECT_FALSE(G.isFBLoggedIn);
    EXPECT_EQ(G.levelCount, 1);
    EXPECT_EQ(G.gameCount, 0);

    // A restart finds the same identity and does not generate another.
    const std::string name = G.playername;
    // Reopening the store and resetting the shared state leaves only the saved file as a source,
    // so values found afterwards really were written.
    openStore();
    G.resetForTests();
    engine::LogCapture again;
    G.loadUserInfo();
    EXPECT_EQ(G.playername, name);
    EXPECT_EQ(G.id, "2024030502051234567");
    EXPECT_FALSE(G.firstGame);
    EXPECT_FALSE(again.has("BUILD ID"));
    // The level count key is written during loading even though no level was played.
    EXPECT_TRUE(store().hasKey("levelcount"));
}

TEST_F(Identity, ThePlayerSecretIsMadeWithTheIdKeptAndNeverLogged) {
    // A usable secret is exactly 32 lowercase hexadecimal digits; regex_match covers the whole
    // text, so extra characters are refused.
    const auto isSecret = [](const std::string& s) {
        return std::regex_match(s, std::regex("[0-9a-f]{32}"));
    };
    // The capture stays open until the secrets are searched for, so it covers generation,
    // reloading and the new id.
    engine::LogCapture log;
    G.loadUserInfo();  // a fresh install: the id and its secret
    const std::string first = G.playerSecret;
    EXPECT_TRUE(isSecret(first)) << first;
    // The stored copy must agree with the one in memory, otherwise the next start would continue
    // with a different secret for the same id.
    EXPECT_EQ(store().getString("playersecret", ""), first);
    // Kept across a restart.
    openStore();
    G.resetForTests();
    G.loadUserInfo();
    EXPECT_EQ(G.playerSecret, first);
    // A new id gets a new secret.
    G.buildId();
    EXPECT_TRUE(isSecret(G.playerSecret));
    EXPECT_NE(G.playerSecret, first);
    EXPECT_EQ(store().getString("playersecret", ""), G.playerSecret);
    // Both the first and the replaced secret are searched for in each line, since building a new
    // id could give away either the old or the new one.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(first), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(G.playerSecret), std::string::npos) << line.text;
    }

    // An id stored without a usable secret (an older install, a damaged key) gets one at
    // load; a usable stored secret stays as it is.
    constexpr char kKept[] = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    struct Case {
        const char* stored;  // null: no key
        bool kept;
    };
    // Besides a missing and an empty secret there is one that is too short and one of the right
    // length that ends in "g", so checking the length alone would not be enough.
    for (const Case c : {Case{nullptr, false}, Case{"", false}, Case{"0F1E", false},
                         Case{"0f1e2d3c4b5a69788796a5b4c3d2e1fg", false}, Case{kKept, true}}) {
        // A null pointer must not be streamed as text, so the missing case gets a label of its
        // own.
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        openStore();
        G.resetForTests();
        // An id is stored, so loading must keep it and repair only the secret. The player does not
        // count as new, and firstGame stays false.
        store().setString("playerid", "1234");
        if (c.stored)
            store().setString("playersecret", c.stored);
        else
            store().deleteKey("playersecret");
        // The delete in the branch above matters because the store carries over from case to case,
        // and the previous case has saved a valid secret there.
        G.loadUserInfo();
        EXPECT_EQ(G.id, "1234");
        EXPECT_FALSE(G.firstGame);
        EXPECT_TRUE(isSecret(G.playerSecret)) << G.playerSecret;
        EXPECT_EQ(G.playerSecret == kKept, c.kept);
        EXPECT_EQ(store().getString("playersecret", ""), G.playerSecret);
    }
}

// Follows startAsNewPlayer() through memory, the store and a restart, and also checks what it must
// leave alone.
TEST_F(Identity, StartingAnewForgetsTheIdentityAndMakesANewOne) {
    G.loadUserInfo();
    const std::string name = G.playername, id = G.id, secret = G.playerSecret;
    // The first load has set firstGame to true. It is cleared here so that the true expected below
    // can only come from startAsNewPlayer().
    G.firstGame = false;
    store().setInt("gamecount", 5);
    store().setInt("tutorial", 1);
    G.startAsNewPlayer();
    EXPECT_TRUE(G.firstGame);
    EXPECT_NE(G.playerSecret, secret);
    // The two texts are compared joined together, because a random nickname could by chance come
    // out the same; it is enough that one of the two differs.
    EXPECT_NE(G.playername + G.id, name + id);
    // What is stored is the new identity, and it holds across a restart.
    openStore();
    G.resetForTests();
    // The secret is read before loading, because loadUserInfo() would create and store one itself
    // if it were missing, and that would hide a failure to save.
    const std::string newSecret = store().getString("playersecret", "");
    G.loadUserInfo();
    EXPECT_FALSE(G.firstGame);
    EXPECT_EQ(G.playerSecret, newSecret);
    EXPECT_NE(newSecret, secret);
    // The device's other state stays.
    EXPECT_EQ(store().getInt("gamecount", 0), 5);
    EXPECT_EQ(store().getInt("tutorial", 0), 1);
}

TEST(PlayerIdDigits, OnlyTheDigitsTheClockCannotResolveAreDrawn) {
    struct Case {
        long long fraction;
        int digits;
        long long unit;  // the part kept is fraction - fraction % unit
    };
    // With 4 digits, 1230000 keeps 123 in front and gets four new digits. For 9999999 the low
    // digits are replaced and not added to, so the result stays within 9990000 to 9999999 and
    // cannot carry into an eighth digit. With 7 digits nothing of the fraction is kept.
    for (const Case c : {Case{1234567, 0, 1}, Case{1230000, 4, 10000}, Case{9999999, 4, 10000},
                         Case{0, 4, 10000}, Case{1234567, 7, 10000000}}) {
        SCOPED_TRACE(std::to_string(c.fraction) + " / " + std::to_string(c.digits));
        // A set keeps different values only, so its size tells whether anything was drawn: one
        // value for 0 digits, several otherwise.
        std::set<long long> seen;
        for (int i = 0; i < 64; ++i) {
            const long long got = withRandomLowDigits(c.fraction, c.digits);
            EXPECT_EQ(got - got % c.unit, c.fraction - c.fraction % c.unit);
            // The remainder of a negative number is negative, so this catches a draw below zero.
            EXPECT_GE(got % c.unit, 0);
            seen.insert(got);
        }
        // Nothing drawn for 0 digits; otherwise 64 draws from 10,000 or more values differ.
        EXPECT_EQ(seen.size() == 1, c.digits == 0) << seen.size();
    }
}

// Loading takes the balance from "coinbalance" alone. An amount under "coins" is neither taken
// over nor changed.
TEST_F(Identity, TheCoinBalanceIsKeptUnderAKeyOfItsOwn) {
    struct Case {
        int olderCoins;  // -1: no "coins" key
        int balance;     // -1: no "coinbalance" key
        int loaded;
    };
    // 500 under the older key still loads as 0, with both keys present the 40 wins, and a negative
    // balance of -7 is raised to 0.
    for (const Case c : {Case{-1, -1, 0}, Case{500, -1, 0}, Case{500, 40, 40}, Case{-1, -7, 0}}) {
        SCOPED_TRACE(std::to_string(c.olderCoins) + " / " + std::to_string(c.balance));
        openStore();
        G.resetForTests();
        // Both keys are removed first, because the previous case has saved 77 under "coinbalance".
        store().deleteKey("coins");
        store().deleteKey("coinbalance");
        if (c.olderCoins >= 0) store().setInt("coins", c.olderCoins);
        // -1 marks an absent key in this table, so the negative balance has to be tried with
        // another value, here -7.
        if (c.balance != -1) store().setInt("coinbalance", c.balance);
        G.loadUserInfo();
        EXPECT_EQ(G.coins, c.loaded);
        G.coins = 77;
        G.saveCoins();
        // The store is opened again so that the 77 is read from what was saved. For an absent
        // "coins" key the fallback -1 equals the marker in the table, and one comparison serves
        // both situations.
        openStore();
        EXPECT_EQ(store().getInt("coinbalance", -1), 77);
        EXPECT_EQ(store().getInt("coins", -1), c.olderCoins);  // never written
    }
}

TEST_F(Identity, StoredValuesAreLoaded) {
    store().setString("playername", "ann");
    store().setString("playerid", "1234");
    store().setInt("gamecount", 33);
    store().setInt("clSuccessfulGameCount", 4);
    store().setString("playerFBId", "fb9");
    store().setString("playerFBName", "Ann B");
    store().setInt("levelcount", 7);
    struct Case {
        int stored;
        bool loggedIn;
    };
    // Only a stored 1 means logged in. 2 is treated like 0, so the flag is compared with 1 and not
    // merely tested for being non-zero.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        store().setInt("FBLoggedIn", c.stored);
        G.resetForTests();
        G.loadUserInfo();
        EXPECT_EQ(G.isFBLoggedIn, c.loggedIn) << c.stored;
    }
    // These values come from the last pass of the loop; the reset before each load rules out
    // leftovers from an earlier one.
    EXPECT_EQ(G.playername, "ann");
    EXPECT_EQ(G.id, "1234");
    EXPECT_FALSE(G.firstGame);
    EXPECT_EQ(G.gameCount, 33);
    EXPECT_EQ(G.clSuccessfulGameCount, 4);
    EXPECT_EQ(G.playerFBId, "fb9");
    EXPECT_EQ(G.playerFBName, "Ann B");
    EXPECT_EQ(G.levelCount, 7);
}

TEST_F(Identity, LevelCountKeyIsWrittenOnlyWhenItReadsOne) {
    struct Case {
        std::optional<int> stored;
        int levelCount;
        bool keyAfter;
    };
    // An absent key reads as 1 and exists afterwards, while a stored 7 must survive loading.
    // Writing the default without looking at the value would set a player back to level 1.
    const Case cases[] = {{std::nullopt, 1, true}, {7, 7, true}, {1, 1, true}};
    for (const auto& c : cases) {
        // This removes the identity too, so each pass also goes through the generation of a new
        // player.
        store().deleteAll();
        if (c.stored) store().setInt("levelcount", *c.stored);
        G.resetForTests();
        G.loadUserInfo();
        EXPECT_EQ(G.levelCount, c.levelCount);
        EXPECT_EQ(store().hasKey("levelcount"), c.keyAfter);
        EXPECT_EQ(store().getInt("levelcount", -1), c.levelCount);
    }
}

TEST_F(Identity, TestModeClearsRated) {
    // A stored identity keeps name and id generation out of this test.
    store().setString("playername", "ann");
    store().setString("playerid", "1");
    for (const bool test : {false, true}) {
        G.resetForTests();
        // The value is set after the reset, which would clear it. Outside test mode it must still
        // be 3 after loading, so loadUserInfo() leaves the field alone there.
        G.rated = 3;
        G.Test = test;
        G.loadUserInfo();
        EXPECT_EQ(G.rated, test ? 0 : 3);
    }
}

TEST_F(Identity, NicknameDrawsLettersNumberLetterInOrder) {
    // The upper end of a range is not drawn: range(0, 25) gives "a" to "y", and range(1, 99) gives
    // 1 to 98. This pattern therefore excludes "z", 0 and 99.
    const std::regex shape("gs_[a-y]{3}([1-9]|[1-8][0-9]|9[0-8])[a-y]");
    std::set<char> letters;
    std::set<int> numbers;
    // The seeds are fixed, so the test gives the same names on each run. 3000 names are enough
    // here for each of the 25 letters and both ends of the number range to turn up.
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        engine::Random::shared().seed(seed);
        G.buildName();
        ASSERT_TRUE(std::regex_match(G.playername, shape)) << G.playername;
        // The first three characters are skipped, because the "g" and "s" of the prefix would
        // otherwise count as drawn letters.
        for (char c : G.playername.substr(3)) {
            if (c >= 'a' && c <= 'z') letters.insert(c);
        }
        // The number starts at index 6, after the prefix and three letters, and ends before the
        // last letter, so its length is the size less 7. For "gs_abc42x" that is 9 - 7 = 2
        // characters, "42".
        numbers.insert(std::stoi(G.playername.substr(6, G.playername.size() - 7)));

        // The same draws made by hand, in the order letter, letter, letter, number, letter.
        engine::Random r(seed);
        // A second generator with the same seed repeats the draws. This matches only if
        // buildName() draws these five values in this order and nothing before or between them.
        std::string expected = "gs_";
        for (int i = 0; i < 3; ++i) expected += static_cast<char>('a' + r.range(0, 25));
        expected += std::to_string(r.range(1, 99));
        expected += static_cast<char>('a' + r.range(0, 25));
        ASSERT_EQ(G.playername, expected);
    }
    EXPECT_EQ(letters.size(), 25u);
    EXPECT_FALSE(letters.contains('z'));
    // The set is sorted, so its first and last elements are the smallest and the largest number
    // drawn.
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 98);
    EXPECT_EQ(store().getString("playername"), G.playername);
}

TEST_F(Identity, PlayerIdUsesLocalTimeTwelveHourClockAndFraction) {
    struct Case {
        const char* tz;
        system_clock::time_point at;
        const char* id;
    };
    // The first two cases are twelve hours apart and differ in their seconds, yet give the same
    // id, since neither morning or evening nor the seconds are recorded. Midnight and noon are
    // both written as 12, and a fraction of 1 is padded to 0000001.
    const Case cases[] = {
        {"UTC0", utc(year{2024} / March / 5, 14, 5, 37, 1234567), "2024030502051234567"},
        {"UTC0", utc(year{2024} / March / 5, 2, 5, 59, 1234567), "2024030502051234567"},
        {"UTC0", utc(year{2024} / December / 31, 0, 0, 0, 0), "2024123112000000000"},
        {"UTC0", utc(year{2024} / July / 1, 12, 30, 0, 9999999), "2024070112309999999"},
        {"UTC0", utc(year{1999} / January / 2, 23, 59, 0, 1), "1999010211590000001"},
        // Three hours east of UTC: the local date and hour are written.
        {"XYZ-3", utc(year{2024} / March / 5, 22, 5, 0, 42), "2024030601050000042"},
    };
    for (const auto& c : cases) {
        // The zone must be in force before buildId() turns the instant into local time. In "XYZ-3"
        // the minus sign means east of UTC, so 22:05 on 5 March becomes 01:05 on 6 March.
        ScopedTimeZone tz(c.tz);
        useClock(c.at);
        // A known old value makes the line about the previous id predictable.
        G.id = "previous";
        engine::LogCapture log;
        G.buildId();
        EXPECT_EQ(G.id, c.id);
        EXPECT_EQ(G.id.size(), 19u);
        EXPECT_TRUE(log.has("Old id is previous"));
        EXPECT_TRUE(log.has(std::string("New id is ") + c.id));
        EXPECT_EQ(store().getString("playerid"), c.id);
    }
}

class Counters : public StateTest {};

// No load comes first, so counting starts from the field defaults. The level count begins at 1,
// which is why two increases give 3.
TEST_F(Counters, CountersAreStoredAndSurviveARestart) {
    G.updateGameCount();
    G.updateGameCount();
    G.updateCLSuccessfulGameCount();
    G.IncreaseLevelCount();
    G.IncreaseLevelCount();
    EXPECT_EQ(G.gameCount, 2);
    EXPECT_EQ(G.SessionGameCount, 2);
    EXPECT_EQ(G.clSuccessfulGameCount, 1);
    EXPECT_EQ(G.levelCount, 3);

    // There is no separate save call before the reopening, so each update must have stored its
    // counter itself.
    openStore();
    G.resetForTests();
    G.loadUserInfo();
    EXPECT_EQ(G.gameCount, 2);
    EXPECT_EQ(G.SessionGameCount, 0);  // per run only
    EXPECT_EQ(G.clSuccessfulGameCount, 1);
    EXPECT_EQ(G.levelCount, 3);
}

TEST_F(Counters, DeleteKeysRemovesIdentityOnly) {
    // Only the presence of the keys matters here, so each gets the same text even where the game
    // would store a number. "sound" is the one that has to remain, since it is a setting and not
    // part of the identity.
    for (const char* key : {"playername", "playerid", "playersecret", "coins", "dlf", "sound"})
        store().setString(key, "x");
    G.deleteKeys();
    for (const char* key : {"playername", "playerid", "playersecret", "coins", "dlf"})
        EXPECT_FALSE(store().hasKey(key)) << key;
    EXPECT_TRUE(store().hasKey("sound"));
}

TEST_F(Counters, SoundSwitchIsStored) {
    // With nothing stored, loading has to leave the sound on.
    G.loadSoundState();
    EXPECT_EQ(G.soundState, 1);
    G.deActivateSound();
    EXPECT_EQ(G.soundState, 0);
    // Switching off must reach the store at once; the reset puts soundState back to 1, so the 0
    // below can only have been loaded.
    openStore();
    G.resetForTests();
    G.loadSoundState();
    EXPECT_EQ(G.soundState, 0);
    G.activateSound();
    EXPECT_EQ(G.soundState, 1);
    EXPECT_EQ(store().getInt("sound", -1), 1);
}

class Tutorial : public StateTest {};

TEST_F(Tutorial, FlagReadsAndAnswers) {
    struct Case {
        std::optional<int> stored;
        bool ok;
        bool show;
    };
    // The two answers are not simply opposites: a stored 2 counts neither as done nor as a reason
    // to show the tutorial. Only 1 means done, and only 0 or an absent key shows it.
    const Case cases[] = {
        {std::nullopt, false, true}, {0, false, true}, {1, true, false}, {2, false, false}};
    for (const auto& c : cases) {
        store().deleteAll();
        if (c.stored) store().setInt("tutorial", *c.stored);
        TutorialHelperCls::init();
        EXPECT_EQ(TutorialHelperCls::IstutorialOK(), c.ok);
        EXPECT_EQ(TutorialHelperCls::shouldShowTutorial(), c.show);
    }
}

TEST_F(Tutorial, SetTutorialOkWritesOnce) {
    // Reading the flag first brings the static tutorialOK into line with the empty store. A 1 left
    // by an earlier test would make SetTutorialOK() skip the write.
    TutorialHelperCls::GetTutorial();
    TutorialHelperCls::SetTutorialOK();
    EXPECT_EQ(TutorialHelperCls::tutorialOK, 1);
    EXPECT_EQ(store().getInt("tutorial"), 1);
    // A second call must not write again: remove the key and see it stay absent.
    store().deleteKey("tutorial");
    TutorialHelperCls::SetTutorialOK();
    EXPECT_FALSE(store().hasKey("tutorial"));
}

// initialize() has to load this flag too, so callers need no separate call to
// TutorialHelperCls::init().
TEST_F(Tutorial, InitializeReadsTheFlag) {
    store().setInt("tutorial", 1);
    G.initialize();
    EXPECT_EQ(TutorialHelperCls::tutorialOK, 1);
}

class Review : public StateTest {};

TEST_F(Review, RulesAskAfterMoreThanTheThreshold) {
    struct Case {
        bool classic;
        int count;
        std::optional<int> last;
        bool ask;
        int lastAfter;
    };
    // A prompt is due when the count exceeds the last prompt by more than 20, or by more than 10
    // for classic games. From 21, a count of 41 is 20 further and does not ask, while 42 does.
    // With no earlier prompt stored the distance is measured from 0.
    const Case cases[] = {
        {false, 0, std::nullopt, false, 0},  {false, 20, std::nullopt, false, 0},
        {false, 21, std::nullopt, true, 21}, {false, 41, 21, false, 21},
        {false, 42, 21, true, 42},           {false, 100, 90, false, 90},
        {true, 10, std::nullopt, false, 0},  {true, 11, std::nullopt, true, 11},
        {true, 21, 11, false, 11},           {true, 22, 11, true, 22},
    };
    for (const auto& c : cases) {
        store().deleteAll();
        // The key names must match the stored ones letter for letter, spelling included, or the
        // earlier prompt would not be found.
        const char* key = c.classic ? "lastestCLGameCountForReview" : "lastestGameCountForReview";
        if (c.last) store().setInt(key, *c.last);
        if (c.classic) {
            G.clSuccessfulGameCount = c.count;
            // Asking is not a plain query: a true answer also stores the present count as the last
            // prompt. The question is therefore put once per case, and the stored count is read
            // only afterwards.
            EXPECT_EQ(GT::RateChecker::shouldAskForReviewClassic(), c.ask) << c.count;
            EXPECT_EQ(GT::RateChecker::ClLastAskForReview(), c.lastAfter);
        } else {
            G.gameCount = c.count;
            EXPECT_EQ(GT::RateChecker::shouldAskForReviewZindel(), c.ask) << c.count;
            EXPECT_EQ(GT::RateChecker::lastAskForReview(), c.lastAfter);
        }
    }
}

TEST_F(Review, PromptsComeEveryTwentyFirstLevelScene) {
    // Uses the real counter and the stored last prompt together. Each prompt moves the starting
    // point, so the next one comes 21 games later; after 63 it would be 84, beyond the loop.
    std::vector<int> prompts;
    for (int n = 1; n <= 70; ++n) {
        G.updateGameCount();
        if (GT::RateChecker::shouldAskForReviewZindel()) prompts.push_back(n);
    }
    EXPECT_EQ(prompts, (std::vector<int>{21, 42, 63}));
}

// ---- Saved classic game ----

// A game of `levels` levels with the rack "abcde" + the level's digit and one target word
// "cab" in the first three grid cells.
std::string classicAnswer(int levels, int roundcount, int boardtime) {
    // The grid has 48 cells, matching the default 6 rows of 8. The word takes cells 0 to 2 and the
    // loop fills 3 to 47 with "-".
    std::string grid = R"("c","a","b")";
    for (int cell = 3; cell < 48; ++cell) grid += R"(,"-")";
    std::string games;
    // The digit at the end of the keyword makes the levels distinguishable, so a test can tell
    // that the right one was restored.
    for (int i = 0; i < levels; ++i) {
        if (i) games += ",";
        games += R"({"classic_keyword":"abcde)" + std::to_string(i) +
                 R"(","classic_boardletters":[)" + grid +
                 R"(],"classic_words":["cab"],)"
                 R"("classic_targetwords":[{"word":"cab","indexes":["0","1","2"]}],)"
                 R"("classic_rarewords":[]})";
    }
    // The round count is passed separately from the number of levels so that a test can make them
    // disagree. The point and coin values differ from the field defaults, which makes an unwanted
    // restore visible.
    return R"({"classic_games":[)" + games + R"(],"classic_roundcount":)" +
           std::to_string(roundcount) + R"(,"classic_boardtime":)" + std::to_string(boardtime) +
           R"(,"classic_targetbonus":11,"classic_wordbonus":12,"classic_rarebonus":13,)"
           R"("classic_timebonus":2,"classic_gameendmincoins":3,"classic_gameendmaxcoins":4,)"
           R"("classic_result":"ok"})";
}

class ClassicSave : public StateTest {};

TEST_F(ClassicSave, SaveStoresTheAnswerAsReceivedWithProgressZero) {
    // Progress from an earlier game is put in place first. If saving a new answer left it there,
    // the new game would be resumed at level 4 with 90 points.
    store().setInt("round", 4);
    store().setInt("prevPoints", 90);
    const std::string body = classicAnswer(2, 2, 120);
    G.ClSaveGameResponse(body);
    openStore();
    // The text is compared as a whole, so it has to be stored as received and not parsed and
    // written out again.
    EXPECT_EQ(store().getString("classicresponse"), body);
    EXPECT_EQ(store().getInt("round", -1), 0);
    EXPECT_EQ(store().getInt("prevPoints", -1), 0);
}

TEST_F(ClassicSave, ResumeCases) {
    struct Case {
        const char* name;
        std::optional<std::string> saved;
        int round, points;
        bool resumable;
        bool loaded;  // stored games and round count restored
        int errors;
        bool notExistsLine;
    };
    const std::string five = classicAnswer(5, 5, 200);
    // Rounds count from 0, so with five levels 4 is the last one and 5 is an error, as is -1. A
    // round of 0 or points of 0 means there is no progress to resume; that is logged but not as an
    // error.
    const Case cases[] = {
        {"nothing saved", std::nullopt, 2, 10, false, false, 0, false},
        {"empty text", std::string(), 2, 10, false, false, 0, false},
        {"not JSON", std::string("{not json"), 2, 10, false, false, 1, false},
        {"round 3, points 0", five, 3, 0, false, true, 0, true},
        {"round 0, points 50", five, 0, 50, false, true, 0, true},
        {"round 2, points 120", five, 2, 120, true, true, 0, false},
        {"last level", five, 4, 1, true, true, 0, false},
        {"round past the levels", five, 5, 10, false, true, 1, false},
        {"negative round", five, -1, 10, false, true, 1, false},
        // A saved answer that does not pass the arrival checks is not resumed.
        {"round count past its levels", classicAnswer(5, 6, 200), 2, 120, false, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        if (c.saved) store().setString("classicresponse", *c.saved);
        store().setInt("round", c.round);
        store().setInt("prevPoints", c.points);

        G.resetForTests();
        // These values occur nowhere in the saved answer or the progress, so a field that still
        // holds one was clearly left alone.
        G.CLcurrentLevel = 77;
        G.CLprevPoints = 88;
        G.CLMaxLevels = 9;
        G.CLBoardTime = 61;
        G.CLTARGETPTS = 1;
        G.CLGameEndMaxCoins = 99;
        engine::LogCapture log;
        // The result says only whether the game can be resumed. With a valid answer but unusable
        // progress it is false although games, level count, round and points have been loaded, so
        // callers must go by the result and not by classicGames.
        EXPECT_EQ(G.ClGetGame(), c.resumable);
        EXPECT_EQ(log.errorCount(), c.errors);
        EXPECT_EQ(log.has("saved game is not exists 2"), c.notExistsLine);
        if (c.loaded) {
            ASSERT_TRUE(G.classicGames.has_value());
            EXPECT_EQ(G.classicGames->size(), 5u);
            EXPECT_EQ(G.classicGames->at(1).classic_keyword, "abcde1");
            EXPECT_EQ(G.CLMaxLevels, 5);
            EXPECT_EQ(G.CLcurrentLevel, c.round);
            EXPECT_EQ(G.CLprevPoints, c.points);
        } else {
            // If the answer is missing or refused, nothing may be half restored: the fields keep
            // exactly what they held before the call.
            EXPECT_FALSE(G.classicGames.has_value());
            EXPECT_EQ(G.CLMaxLevels, 9);
            EXPECT_EQ(G.CLcurrentLevel, 77);
            EXPECT_EQ(G.CLprevPoints, 88);
        }
        // The rules of the saved answer are never restored.
        EXPECT_EQ(G.CLBoardTime, 61);
        EXPECT_EQ(G.CLTARGETPTS, 1);
        EXPECT_EQ(G.CLGameEndMaxCoins, 99);
    }
}

TEST_F(ClassicSave, ContinueLaterThenResumeAfterRestart) {
    // Saves a game of ten levels, then follows it through a pause, a restart and the resume.
    G.ClSaveGameResponse(classicAnswer(10, 10, 120));
    EXPECT_FALSE(G.ClGetGame());  // progress 0 right after a join

    G.CLcurrentLevel = 3;
    G.CLprevPoints = 240;
    // The level and points are only in memory until this call writes them, so it has to come after
    // both assignments and before the app closes.
    G.ClUpdateProgress();

    openStore();  // the app is closed and started again
    G.resetForTests();
    // Asserted, because the values below are meaningless if the game was not loaded.
    ASSERT_TRUE(G.ClGetGame());
    EXPECT_EQ(G.CLcurrentLevel, 3);
    EXPECT_EQ(G.CLprevPoints, 240);
    EXPECT_EQ(G.CLMaxLevels, 10);

    G.ClClearProgress();  // the level is set up: no longer resumable
    openStore();
    EXPECT_EQ(store().getInt("round", -1), 0);
    EXPECT_EQ(store().getInt("prevPoints", -1), 0);
    // The answer itself is not removed by clearing; the zero progress alone prevents the same
    // level from being resumed a second time.
    EXPECT_FALSE(G.ClGetGame());
}

}  // namespace
}  // namespace game
