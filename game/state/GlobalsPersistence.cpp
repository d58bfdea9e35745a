// The stored player state: identity, counters, sound switch, review prompts and the saved
// classic game. Every key is part of the stored format and is spelled as earlier builds wrote it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "game/state/Globals.h"
#include "game/state/ServerAnswers.h"
#include "game/state/WallClock.h"

namespace game {
namespace {

// The device's copy of the coin balance; the "coins" key of older builds is only deleted.
constexpr char kCoinBalanceKey[] = "coinbalance";

// The player's secret, kept next to "playerid".
constexpr char kPlayerSecretKey[] = "playersecret";

// Digits of the id's fraction (units of 100 ns) that the wall clock does not resolve: the
// browser's clock counts milliseconds, so its last four digits would always read 0000.
#ifdef __EMSCRIPTEN__
constexpr int kUnresolvedIdDigits = 4;
#else
constexpr int kUnresolvedIdDigits = 0;
#endif

bool isSecretText(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

// A lower-case letter a to y (25 letters; z never occurs).
char randomNameLetter() {
    return static_cast<char>('a' + engine::Random::shared().range(0, 25));
}

// Review rule shared by both counters: ask when the counter is above the threshold and has
// grown by more than the threshold since the last prompt; remember the counter when asking.
bool shouldAsk(int n, int threshold, const char* key) {
    const int last = store().getInt(key, 0);
    if (n <= threshold || static_cast<long long>(n) - last <= threshold) return false;
    store().setInt(key, n);
    return true;
}

}  // namespace

void Globals::loadUserInfo() {
    auto& kv = store();
    playername = kv.getString("playername", "");
    if (playername.empty()) buildName();

    id = kv.getString("playerid", "");
    playerSecret = kv.getString(kPlayerSecretKey, "");
    if (id.empty()) {
        engine::log::info("BUILD ID");
        buildId();
        firstGame = true;
    } else {
        firstGame = false;
        // An id stored before the game made its own secret (or whose secret is damaged) gets
        // one now; the server binds it at its first exchange.
        if (!isSecretText(playerSecret)) buildSecret();
    }

    coins = std::max(0, kv.getInt(kCoinBalanceKey, 0));
    gameCount = kv.getInt("gamecount", 0);
    clSuccessfulGameCount = kv.getInt("clSuccessfulGameCount", 0);
    if (Test) rated = 0;

    playerFBId = kv.getString("playerFBId", "notdefined");
    playerFBName = kv.getString("playerFBName", " ");
    isFBLoggedIn = kv.getInt("FBLoggedIn", 0) == 1;

    levelCount = kv.getInt("levelcount", 1);
    // Written on the first start so the key exists from then on.
    if (levelCount == 1) kv.setInt("levelcount", 1);
}

void Globals::buildName() {
    std::string name = "gs_";
    name += randomNameLetter();
    name += randomNameLetter();
    name += randomNameLetter();
    name += std::to_string(engine::Random::shared().range(1, 99));
    name += randomNameLetter();
    playername = name;
    store().setString("playername", playername);
    store().save();
}

void Globals::buildId() {
    using namespace std::chrono;
    const WallClock::time_point now = WallClock::now();
    engine::log::info("Old id is " + id);

    const auto whole = floor<seconds>(now);
    // Fraction of the second in units of 100 ns: always 0 to 9999999.
    const long long fraction = withRandomLowDigits(
        duration_cast<duration<long long, std::ratio<1, 10000000>>>(now - whole).count(),
        kUnresolvedIdDigits);
    const std::time_t t = system_clock::to_time_t(time_point_cast<system_clock::duration>(whole));
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        engine::log::error("Cannot read the local time for a new player id");
        return;
    }
    int hour12 = local.tm_hour % 12;
    if (hour12 == 0) hour12 = 12;
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%07lld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, hour12, local.tm_min, fraction);

    id = text;
    engine::log::info("New id is " + id);
    store().setString("playerid", id);
    // A secret belongs to its id: a new id gets a new one (which also saves).
    buildSecret();
}

void Globals::buildSecret() {
    playerSecret = engine::services::randomHex(16);
    store().setString(kPlayerSecretKey, playerSecret);
    store().save();
}

void Globals::startAsNewPlayer() {
    deleteKeys();
    store().deleteKey(kCoinBalanceKey);
    store().save();
    coins = 0;
    playername.clear();
    id.clear();
    playerSecret.clear();
    loadUserInfo();
}

long long withRandomLowDigits(long long fraction, int digits) {
    if (digits <= 0) return fraction;
    std::uint32_t unit = 1;
    for (int i = 0; i < digits && unit < 1000000000u; ++i) unit *= 10;
    return fraction - fraction % unit + engine::services::randomBelow(unit);
}

void Globals::saveCoins() {
    store().setInt(kCoinBalanceKey, coins);
    store().save();
}

void Globals::IncreaseLevelCount() {
    ++levelCount;
    store().setInt("levelcount", levelCount);
}

void Globals::updateGameCount() {
    ++SessionGameCount;
    ++gameCount;
    store().setInt("gamecount", gameCount);
    store().save();
}

void Globals::updateCLSuccessfulGameCount() {
    ++clSuccessfulGameCount;
    store().setInt("clSuccessfulGameCount", clSuccessfulGameCount);
    store().save();
}

void Globals::deleteKeys() {
    auto& kv = store();
    kv.deleteKey("playername");
    kv.deleteKey("playerid");
    kv.deleteKey(kPlayerSecretKey);
    kv.deleteKey("coins");
    kv.deleteKey("dlf");
}

void Globals::loadSoundState() {
    soundState = store().getInt("sound", 1);
}

void Globals::activateSound() {
    store().setInt("sound", 1);
    soundState = 1;
    store().save();
}

void Globals::deActivateSound() {
    store().setInt("sound", 0);
    soundState = 0;
    store().save();
}

bool Globals::RateChecker::shouldAskForReviewZindel() {
    return shouldAsk(game::Globals.gameCount, 20, "lastestGameCountForReview");
}

int Globals::RateChecker::lastAskForReview() {
    return store().getInt("lastestGameCountForReview", 0);
}

bool Globals::RateChecker::shouldAskForReviewClassic() {
    return shouldAsk(game::Globals.clSuccessfulGameCount, 10, "lastestCLGameCountForReview");
}

int Globals::RateChecker::ClLastAskForReview() {
    return store().getInt("lastestCLGameCountForReview", 0);
}

void Globals::ClSaveGameResponse(std::string_view response) {
    auto& kv = store();
    kv.setString("classicresponse", response);
    kv.setInt("round", 0);
    kv.setInt("prevPoints", 0);
    kv.save();
}

void Globals::ClUpdateProgress() {
    auto& kv = store();
    kv.setInt("round", CLcurrentLevel);
    kv.setInt("prevPoints", CLprevPoints);
    kv.save();
}

void Globals::ClClearProgress() {
    auto& kv = store();
    kv.setInt("round", 0);
    kv.setInt("prevPoints", 0);
    kv.save();
}

bool Globals::ClGetGame() {
    auto& kv = store();
    const std::string saved = kv.getString("classicresponse", "");
    if (saved.empty()) return false;

    auto read = protocol::JoinClassicResponse::CreateFromJSON(saved);
    if (!read) {
        // The saved text is only ever a server answer; one that cannot be read ends the
        // restore here. The reader has already written the error line of a failure.
        if (!read.failed) engine::log::error("Saved classic game holds no record");
        return false;
    }
    // A saved answer that no longer passes the checks is not resumed (one error line).
    if (!applyClassicResume(std::move(*read))) return false;

    CLcurrentLevel = kv.getInt("round", 0);
    CLprevPoints = kv.getInt("prevPoints", 0);
    if (CLcurrentLevel == 0 || CLprevPoints == 0) {
        engine::log::info("saved game is not exists 2");
        return false;
    }
    // The level to resume is an index into the stored levels; one outside them cannot be
    // played, so the game is not offered for resuming.
    const auto levels = classicGames ? classicGames->size() : 0;
    if (CLcurrentLevel < 0 || static_cast<std::size_t>(CLcurrentLevel) >= levels) {
        engine::log::error("Saved classic game has no level " + std::to_string(CLcurrentLevel) +
                           " (" + std::to_string(levels) + " levels)");
        return false;
    }
    return true;
}

}  // namespace game
