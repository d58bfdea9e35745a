#include "server/http/GameApi.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include <openssl/crypto.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "protocol/FormFields.h"
#include "protocol/Paths.h"
#include "server/http/Text.h"
#include "server/store/Secret.h"
#include "server/store/StoreRules.h"

namespace server::http {
namespace f = protocol::fields;
namespace paths = protocol::paths;

namespace {

constexpr std::int64_t kMaxNumber = INT32_MAX;

constexpr char kBlockedName[] =
    "This name cannot be used: it holds a word that may offend other players.";

// Seed streams (see deriveSeed); the contest uses 1 and 2.
constexpr std::uint64_t kClassicStream = 3;
constexpr std::uint64_t kSoloStream = 4;
constexpr std::uint64_t kLearnerStream = 5;
constexpr std::uint64_t kTutorialStream = 6;

std::string quoted(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string errorBody(std::string_view message) {
    return "{\"error\":" + quoted(message) + "}";
}

// A record's JSON with the text `value` added under `key` as its last key.
std::string withKey(std::string recordJson, std::string_view key, std::string_view value) {
    if (recordJson.size() < 2 || recordJson.back() != '}') recordJson = "{}";
    recordJson.pop_back();
    if (recordJson.size() > 1) recordJson += ',';
    recordJson += quoted(key) + ":" + quoted(value) + "}";
    return recordJson;
}

// A record's JSON with "error" added as its last key.
std::string withError(std::string recordJson, std::string_view message) {
    return withKey(std::move(recordJson), "error", message);
}

Answer fail(int status, std::string_view message) {
    return {status, errorBody(message)};
}

Answer storeFailure() {
    return fail(500, "the server could not read or write its data");
}

int toInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::vector<std::string> toStrings(const std::vector<int>& ids) {
    std::vector<std::string> out;
    out.reserve(ids.size());
    for (int id : ids) out.push_back(std::to_string(id));
    return out;
}

// Reads and checks the fields of one request; the first problem is kept in `error`.
class Fields {
  public:
    explicit Fields(const FormBody& form) : form_(form) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::string id(const char* name) {
        const std::string* v = present(name);
        if (v == nullptr) return {};
        if (!isPlayerId(*v)) return problem(std::string("field ") + name + " is not a valid id");
        return *v;
    }

    // A nickname; `why` receives the rule it breaks (None when valid).
    std::string name(const char* name, NameProblem* why = nullptr) {
        const std::string* v = present(name);
        if (v == nullptr) return {};
        std::string trimmed;
        const NameProblem p = checkNickname(*v, &trimmed);
        if (why != nullptr) *why = p;
        if (p != NameProblem::None)
            return problem(std::string("field ") + name + ": " + std::string(describe(p)));
        return trimmed;
    }

    std::string text(const char* name) {
        const std::string* v = present(name);
        if (v == nullptr) return {};
        if (!isFreeText(*v))
            return problem(std::string("field ") + name + " is not acceptable text");
        return *v;
    }

    std::int64_t number(const char* name) {
        const std::string* v = present(name);
        if (v == nullptr) return 0;
        const auto n = parseCount(*v, kMaxNumber);
        if (!n) {
            problem(std::string("field ") + name + " is not a whole number from 0 to 2147483647");
            return 0;
        }
        return *n;
    }

    const std::string* raw(const char* name) { return present(name); }

  private:
    const std::string* present(const char* name) {
        const std::string* v = form_.get(name);
        if (v == nullptr) problem(std::string("missing field ") + name);
        return v;
    }
    std::string problem(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return {};
    }

    const FormBody& form_;
    std::string error_;
};

}  // namespace

GameApi::GameApi(store::GameStore& store, const words::Dictionary& dictionary, ApiSettings settings,
                 Clock clock)
    : store_(store),
      dictionary_(dictionary),
      settings_(std::move(settings)),
      boards_(dictionary),
      classic_(dictionary),
      contest_(store, boards_, settings_.seed, settings_.contest, settings_.boardPool,
               std::move(clock)),
      names_(dictionary) {
    settings_.classic = classic::normalizedSettings(settings_.classic);
    classicPool_ = std::make_unique<classic::ClassicPool>(
        [this](std::int64_t n) { return prepareClassicGame(n); },
        [this] { return claimClassicNumbers(); },
        static_cast<std::size_t>(std::max(settings_.classicPool, 1)), settings_.classicPoolThreads);
    // Each run of the server draws its practice boards from a stream of its own, so a
    // restart does not hand out the boards of the previous run again.
    if (const auto run = store_.nextCounter("practice_runs"))
        practiceRun_ = static_cast<std::uint64_t>(*run);
    contest_.closeDueCycles();
}

// Every path the server answers, with the exchange that answers it: the one list that knows(),
// handle() and paths() read.
std::span<const std::pair<std::string_view, GameApi::Handler>> GameApi::routes() {
    static constexpr std::pair<std::string_view, Handler> kRoutes[] = {
        {paths::kRegisterNewPlayer, &GameApi::registerNewPlayer},
        {paths::kProfile, &GameApi::profile},
        {paths::kActiveServer, &GameApi::activeServer},
        {paths::kClassicJoin, &GameApi::classicJoin},
        {paths::kClassicScoreSubmit, &GameApi::classicScoreSubmit},
        {paths::kUpdatePlayername, &GameApi::updatePlayername},
        {paths::kCoins, &GameApi::coins},
        {paths::kUpdateCoins, &GameApi::updateCoins},
        {paths::kJoin, &GameApi::join},
        {paths::kState, &GameApi::state},
        {paths::kSolo, &GameApi::solo},
        {paths::kLearner, &GameApi::learner},
        {paths::kTutorial, &GameApi::tutorial},
        {paths::kScoreSubmit, &GameApi::scoreSubmit},
        {paths::kGameRank, &GameApi::gameRank},
        {paths::kGlobalRank, &GameApi::globalRank},
        {paths::kFbLogin, &GameApi::socialAccounts},
        {paths::kFbLogout, &GameApi::socialAccounts},
        {paths::kFbChangeAccount, &GameApi::socialAccounts},
        {paths::kFbGetAccounts, &GameApi::socialAccounts},
        {paths::kDefine, &GameApi::define},
        {paths::kStatistics, &GameApi::statistics},
    };
    return kRoutes;
}

GameApi::Handler GameApi::handlerFor(std::string_view path) {
    for (const auto& [p, handler] : routes())
        if (path == p) return handler;
    return nullptr;
}

std::vector<std::string> GameApi::paths() {
    std::vector<std::string> out;
    for (const auto& [p, handler] : routes()) out.emplace_back(p);
    return out;
}

bool GameApi::knows(std::string_view path) {
    return handlerFor(path) != nullptr;
}

bool GameApi::touchesStore(std::string_view path) {
    const Handler handler = handlerFor(path);
    return handler != nullptr && handler != &GameApi::activeServer && handler != &GameApi::state &&
           handler != &GameApi::solo && handler != &GameApi::learner &&
           handler != &GameApi::tutorial && handler != &GameApi::socialAccounts;
}

bool GameApi::readsFirst(std::string_view path) {
    const Handler handler = handlerFor(path);
    return handler == &GameApi::classicScoreSubmit || handler == &GameApi::coins ||
           handler == &GameApi::join || handler == &GameApi::profile ||
           handler == &GameApi::gameRank || handler == &GameApi::globalRank ||
           handler == &GameApi::statistics;
}

Answer GameApi::handle(std::string_view path, const FormBody& form) {
    const Handler handler = handlerFor(path);
    if (handler == nullptr) return fail(404, "unknown path");
    return (this->*handler)(form);
}

// --- credentials --------------------------------------------------------------------------
//
// The game makes its player's secret itself, before its first exchange, and sends it as
// "_secret" with every exchange of its own id. The first exchange that carries an unknown id
// with a secret and names the player ("/registernewplayer", "/profile", "/join",
// "/classic_join", "/score_submit") creates the player bound to that secret; an unknown id
// without a secret creates nothing. From then on the secret is required and never replaced.
// Players stored before secrets (no digest) are served without one until their first
// request that carries one binds it.
//
// Without the right secret, an unknown id and a known one get the same answer: 403 with an
// empty body (the game reads an empty body as no answer and changes nothing), after the same
// work (one store read, one digest). Checks of the form come first and read nothing stored,
// so a malformed request is answered alike whoever it names. The exchanges that read and
// change nothing of a player ("/active_server", "/state", "/solo", "/learner", "/tutorial"
// and the social network exchanges, which this server does not offer) take no credential:
// they answer everybody alike and need not wait on the store.

namespace {

// Hashed in place of a missing or malformed secret, so that every request costs one digest.
constexpr std::string_view kStandIn = "00000000000000000000000000000000";

bool sameDigest(std::string_view a, std::string_view b) {
    return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

GameApi::Admission GameApi::admit(const FormBody& form, std::string_view id, bool creates) {
    const std::string* sent = form.get(f::kSecret);
    const bool usable = sent != nullptr && store::isSecretText(*sent);
    const std::string digest = store::secretDigest(usable ? *sent : kStandIn);
    const auto stored = store_.playerSecret(id);
    if (stored.status == store::Status::Failed) return {Access::Failed, {}};
    if (stored.status == store::Status::NotFound) {
        if (creates && usable) return {Access::Granted, digest};
        return {Access::Refused, {}};
    }
    if (!stored.value.digest.empty())
        return {
            usable && sameDigest(digest, stored.value.digest) ? Access::Granted : Access::Refused,
            {}};
    // Stored before secrets: served as before until a request brings a secret to bind.
    if (sent == nullptr) return {Access::Granted, {}};
    if (!usable) return {Access::Refused, {}};
    switch (store_.setSecretDigest(id, digest)) {
        case store::Status::Ok:
            return {Access::Granted, {}};
        case store::Status::Failed:
            return {Access::Failed, {}};
        case store::Status::NotFound:
            break;  // another request bound a secret meanwhile
    }
    const auto again = store_.playerSecret(id);
    if (again.status == store::Status::Failed) return {Access::Failed, {}};
    return {again && sameDigest(digest, again.value.digest) ? Access::Granted : Access::Refused,
            {}};
}

std::optional<Answer> GameApi::denied(const Admission& admission) {
    switch (admission.access) {
        case Access::Granted:
            return std::nullopt;
        case Access::Refused:
            return refusal();
        case Access::Failed:
            break;
    }
    return storeFailure();
}

std::optional<Answer> GameApi::authorize(const FormBody& form, std::string_view id) {
    return denied(admit(form, id, /*creates=*/false));
}

GameApi::Enrolled GameApi::enroll(const FormBody& form, const Admission& admission,
                                  std::string_view id, std::string_view name) {
    if (auto answer = denied(admission)) return {std::move(answer), false};
    if (admission.newDigest.empty()) return {std::nullopt, false};  // a known player
    switch (store_.createPlayer(id, name, admission.newDigest)) {
        case store::Created::Created:
            return {std::nullopt, true};
        case store::Created::Failed:
            return {storeFailure(), false};
        case store::Created::Exists:
            break;
    }
    // Created by another request meanwhile: served only with that player's secret.
    return {authorize(form, id), false};
}

GameApi::Enrolled GameApi::enroll(const FormBody& form, std::string_view id,
                                  std::string_view name) {
    return enroll(form, admit(form, id, /*creates=*/true), id, name);
}

Answer GameApi::refusal() {
    return {403, {}};
}

// --- players ------------------------------------------------------------------------------

namespace {

protocol::ProfileResponse profileOf(const store::Player& p, const store::Standing& standing) {
    protocol::ProfileResponse r;
    r.playerrank = standing.rank;
    r.points = toInt(standing.points);
    r.huntercount = p.huntercount;
    r.mastercount = p.mastercount;
    r.legendcount = p.legendcount;
    r.boardrecordcount = p.boardrecordcount;
    r.playername = p.nickname;
    return r;
}

}  // namespace

Answer GameApi::registerNewPlayer(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    const std::string name = in.name(f::kPlayername);
    if (!in.ok()) return fail(400, in.error());
    const Enrolled enrolled = enroll(form, id, name);
    if (enrolled.answer) return std::move(*enrolled.answer);
    return playerAnswer(id, enrolled.created ? 201 : 200);
}

Answer GameApi::playerAnswer(std::string_view id, int status) {
    const auto p = store_.player(id);
    const auto standing = store_.contestStanding(id);
    if (!p || standing.status == store::Status::Failed) return storeFailure();
    return {status, profileOf(p.value, standing.value).ToJSON()};
}

Answer GameApi::profile(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    const std::string name = in.name(f::kPlayername);
    in.id(f::kFbId);
    if (!in.ok()) return fail(400, in.error());
    if (Enrolled enrolled = enroll(form, id, name); enrolled.answer)
        return std::move(*enrolled.answer);
    contest_.closeDueCycles();  // badge counters of a cycle that just ended
    return playerAnswer(id, 200);
}

Answer GameApi::activeServer(const FormBody& form) {
    Fields in(form);
    in.id(f::kId);
    in.name(f::kPlayername);
    if (!in.ok()) return fail(400, in.error());
    protocol::useAWSResponse r;
    r.useaws = 0;
    return {200, r.ToJSON()};
}

Answer GameApi::updatePlayername(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    // The game stores whatever name it reads in the answer, so every refusal it can read
    // carries the current name: the one the game sent, as the rules are checked before the
    // credential and nothing stored goes into an answer the credential has not earned.
    protocol::updateNameResponse current;
    if (const std::string* sent = form.get(f::kPlayername);
        sent != nullptr && checkNickname(*sent, nullptr) == NameProblem::None)
        current.playername = std::string(trimSpace(*sent));
    in.name(f::kPlayername);
    in.id(f::kFbId);
    const bool malformed = !in.ok();
    NameProblem why = NameProblem::None;
    const std::string wanted = in.name(f::kNewPlayername, &why);
    // A missing field is a malformed request; a name outside the rules is a refusal.
    if (malformed || (!in.ok() && why == NameProblem::None))
        return {400, withError(current.ToJSON(), in.error())};
    if (!in.ok()) return {422, withError(current.ToJSON(), in.error())};
    // Names are public on every leaderboard: a chosen name is refused with a reason the
    // settings screen can show, and the game keeps the name the answer carries.
    if (names_.blocks(wanted))
        return {422, withError(withKey(current.ToJSON(), "reason", kBlockedName),
                               "the name holds a blocked word")};
    if (auto answer = authorize(form, id)) return std::move(*answer);
    const auto status = store_.setNickname(id, wanted);
    if (status == store::Status::NotFound) return refusal();
    if (status != store::Status::Ok) return storeFailure();
    protocol::updateNameResponse r;
    r.playername = wanted;
    return {200, r.ToJSON()};
}

Answer GameApi::coins(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    if (!in.ok()) return fail(400, in.error());
    if (auto answer = authorize(form, id)) return std::move(*answer);
    const auto p = store_.player(id);
    if (p.status == store::Status::Failed) return storeFailure();
    if (!p) return refusal();
    protocol::coinsResponse r;
    r.coins = toInt(p.value.coins);
    return {200, r.ToJSON()};
}

Answer GameApi::updateCoins(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    const std::int64_t coins = in.number(f::kCoins);
    protocol::coinsResponse unknown;
    unknown.coins = -1;
    if (!in.ok()) return {400, withError(unknown.ToJSON(), in.error())};
    if (auto answer = authorize(form, id)) return std::move(*answer);
    const auto status = store_.setCoins(id, coins);
    if (status == store::Status::Failed) return storeFailure();
    if (status == store::Status::NotFound) return refusal();
    protocol::coinsResponse r;
    r.coins = toInt(coins);
    return {200, r.ToJSON()};
}

Answer GameApi::socialAccounts(const FormBody&) {
    // Linking devices through a social network id needs a check of that network's login
    // token; without one anybody could claim any id and take over its accounts.
    protocol::FBLoginResponse r;
    r.result = "unsupported";
    return {404, withError(r.ToJSON(), "social network accounts are not offered by this server")};
}

// --- classic ------------------------------------------------------------------------------

Answer GameApi::classicJoin(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    in.id(f::kFbId);
    in.text(f::kFbName);
    const std::string name = in.name(f::kPlayername);
    in.number(f::kCurrentGame);
    if (!in.ok()) return fail(400, in.error());
    if (Enrolled enrolled = enroll(form, id, name); enrolled.answer)
        return std::move(*enrolled.answer);
    auto game = classicPool_->take();
    if (!game) return fail(500, "the server could not make a classic game");
    if (store_.issueClassicGame(id, game->number, game->maxScore) != store::Status::Ok)
        return storeFailure();
    return {200, std::move(game->body)};
}

std::optional<classic::PreparedGame> GameApi::prepareClassicGame(std::int64_t number) const {
    const auto game = classic_.generate(
        deriveSeed(settings_.seed, kClassicStream, static_cast<std::uint64_t>(number)),
        settings_.classic);
    if (!game) return std::nullopt;
    protocol::JoinClassicResponse r;
    r.classic_games.emplace();
    r.classic_games->reserve(game->levels.size());
    for (const auto& level : game->levels) {
        protocol::JoinClassicGame g;
        g.classic_keyword = level.keyword;
        g.classic_boardletters = level.boardletters;
        g.classic_words = level.words;
        for (const auto& t : level.targetwords) {
            protocol::ClassicWord w;
            w.word = t.word;
            w.indexes = toStrings(t.indexes);
            g.classic_targetwords.push_back(std::move(w));
        }
        g.classic_rarewords = level.rarewords;
        r.classic_games->push_back(std::move(g));
    }
    const auto& s = game->settings;
    r.classic_roundcount = s.roundCount;
    r.classic_boardtime = s.boardTime;
    r.classic_targetbonus = s.targetBonus;
    r.classic_wordbonus = s.wordBonus;
    r.classic_rarebonus = s.rareBonus;
    r.classic_timebonus = s.timeBonus;
    r.classic_gameendmincoins = s.gameEndMinCoins;
    r.classic_gameendmaxcoins = s.gameEndMaxCoins;
    r.classic_result = "OK";
    return classic::PreparedGame{number, game->maxScore, r.ToJSON()};
}

// Game numbers come in blocks of ClassicPool::kBlock: block b (counted by the store, shared by
// every process on it) holds the numbers after (base + b - 1) blocks. The base, agreed once
// per store, puts the blocks after the numbers a store counted one by one before blocks, so
// no number is given twice.
std::optional<std::int64_t> GameApi::claimClassicNumbers() {
    constexpr char kCounter[] = "classic_games";
    constexpr std::int64_t kBlock = classic::ClassicPool::kBlock;
    std::int64_t base = 0;
    {
        std::lock_guard lock(classicNumberMutex_);
        if (!classicNumberBase_) {
            const auto counted = store_.meta(kCounter);
            if (counted.status == store::Status::Failed) return std::nullopt;
            // What an older server counted one by one; an unreadable count counts as none.
            const auto number = counted ? store::rules::parseInt(counted.value) : std::nullopt;
            const std::int64_t before = number && *number > 0 ? *number : 0;
            const auto agreed = store_.keepMeta("classic_games_block_base",
                                                std::to_string((before + kBlock - 1) / kBlock));
            if (!agreed) return std::nullopt;
            const auto b = store::rules::parseInt(agreed.value);
            if (!b || *b < 0) {
                engine::log::error("classic: the stored block base is not a number");
                return std::nullopt;
            }
            classicNumberBase_ = *b;
        }
        base = *classicNumberBase_;
    }
    const auto block = store_.nextCounter("classic_games_blocks");
    if (!block || *block < 1 || base + *block - 1 > (INT64_MAX - 1) / kBlock) return std::nullopt;
    return (base + *block - 1) * kBlock + 1;
}

std::optional<protocol::CLGlobalrankResponse> GameApi::classicStanding(std::string_view id) {
    const auto standing = store_.classicStanding(id);
    const auto top = store_.classicTop(kMaxRankRows);
    if (standing.status == store::Status::Failed || !top) return std::nullopt;
    protocol::CLGlobalrankResponse r;
    r.playerrank = standing.value.rank;
    r.playerpoints = toInt(standing.value.points);
    r.score.reserve(top->size());
    for (const auto& row : *top) {
        protocol::CLPlayerRankResponse e;
        e._id = row.id == id ? row.id : row.publicId;
        e.playername = row.nickname;
        e.clbestcscore = toInt(row.score);
        r.score.push_back(std::move(e));
    }
    return r;
}

Answer GameApi::classicScoreSubmit(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    if (!in.ok()) return fail(400, in.error());
    const std::int64_t score = in.number(f::kScore);
    in.name(f::kPlayername);
    in.id(f::kFbId);
    in.text(f::kFbName);
    if (!in.ok()) {
        // Before the credential is checked: the ranking as anyone sees it, no standing.
        const auto standing = classicStanding("");
        if (!standing) return storeFailure();
        return {400, withError(standing->ToJSON(), in.error())};
    }
    if (auto answer = authorize(form, id)) return std::move(*answer);
    const store::ClassicSubmit outcome = store_.submitClassicScore(id, score);
    if (outcome == store::ClassicSubmit::Failed) return storeFailure();
    const auto standing = classicStanding(id);
    if (!standing) return storeFailure();
    switch (outcome) {
        case store::ClassicSubmit::Recorded:
            return {200, standing->ToJSON()};
        case store::ClassicSubmit::UnknownPlayer:
            return refusal();
        case store::ClassicSubmit::NoGame:
            return {422, withError(standing->ToJSON(), "no classic game was issued to the player")};
        case store::ClassicSubmit::AlreadySubmitted:
            return {422,
                    withError(standing->ToJSON(), "the score of this game was already recorded")};
        case store::ClassicSubmit::OverMaximum:
            return {422, withError(standing->ToJSON(), "the score is more than the game allows")};
        case store::ClassicSubmit::Failed:
            break;
    }
    return storeFailure();
}

// --- contest, practice, tutorial ----------------------------------------------------------

Answer GameApi::join(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    const std::string name = in.name(f::kPlayername);
    if (!in.ok()) return fail(400, in.error());
    if (Enrolled enrolled = enroll(form, id, name); enrolled.answer)
        return std::move(*enrolled.answer);
    const auto r = contest_.join();
    if (!r) return storeFailure();
    return {200, r->ToJSON()};
}

Answer GameApi::state(const FormBody& form) {
    Fields in(form);
    in.id(f::kId);
    in.name(f::kPlayername);
    if (!in.ok()) return fail(400, in.error());
    return {200, contest_.state().ToJSON()};
}

Answer GameApi::practice(const FormBody& form, hex::BoardKind kind) {
    Fields in(form);
    in.id(f::kId);
    in.name(f::kPlayername);
    if (!in.ok()) return fail(400, in.error());
    const std::uint64_t n = practiceCount_.fetch_add(1, std::memory_order_relaxed);
    const std::uint64_t stream = kind == hex::BoardKind::Learner ? kLearnerStream : kSoloStream;
    const hex::Board board =
        boards_.generate(kind, deriveSeed(settings_.seed, stream, (practiceRun_ << 32) ^ n));
    protocol::JoinResponse r;
    r.boardletters = board.boardletters;
    r.words = board.words;
    r.extrawords = board.extrawords;
    r.keywordpath = toStrings(board.keywordpath);
    r.state = phaseName(Phase::Running);
    r.serverversion = kServerVersion;
    r.bestscore = -1;
    r.playername = "";
    return {200, r.ToJSON()};
}

Answer GameApi::solo(const FormBody& form) {
    return practice(form, hex::BoardKind::Solo);
}

Answer GameApi::learner(const FormBody& form) {
    return practice(form, hex::BoardKind::Learner);
}

Answer GameApi::tutorial(const FormBody& form) {
    Fields in(form);
    in.id(f::kId);
    if (!in.ok()) return fail(400, in.error());
    const std::uint64_t n = practiceCount_.fetch_add(1, std::memory_order_relaxed);
    const hex::TutorialBoard t = boards_.generateTutorial(
        deriveSeed(settings_.seed, kTutorialStream, (practiceRun_ << 32) ^ n));
    protocol::tutorialResponse r;
    r.boardletters = t.board.boardletters;
    r.words = t.board.words;
    r.extrawords = t.board.extrawords;
    r.tutorialWords = t.tutorialWords;
    r.keywordpath = toStrings(t.board.keywordpath);
    for (const auto& path : t.tutorialPaths) {
        protocol::PathResponse p;
        p.path = toStrings(path);
        r.tutorialPaths.push_back(std::move(p));
    }
    return {200, r.ToJSON()};
}

Answer GameApi::scoreSubmit(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    const std::string name = in.name(f::kPlayername);
    const std::string* joined = in.raw(f::kWords);
    if (!in.ok()) return fail(400, in.error());
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= joined->size()) {
        std::size_t end = joined->find(f::kWordsSeparator, start);
        if (end == std::string::npos) end = joined->size();
        if (end > start) {
            if (words.size() == kMaxSubmittedWords)
                return fail(400, "more than " + std::to_string(kMaxSubmittedWords) + " words");
            words.push_back(joined->substr(start, end - start));
        }
        start = end + 1;
    }
    // The player is created (when new) only once there are words to record.
    const Admission admission = admit(form, id, /*creates=*/true);
    if (auto answer = denied(admission)) return std::move(*answer);
    std::optional<Answer> refused;
    const auto submitted = contest_.submit(id, words, [&] {
        refused = enroll(form, admission, id, name).answer;
        return !refused;
    });
    if (refused) return std::move(*refused);
    switch (submitted.outcome) {
        case Contest::SubmitOutcome::Accepted:
            return {200, submitted.answer.ToJSON()};
        case Contest::SubmitOutcome::OutsidePlay:
            return {409, withError(submitted.answer.ToJSON(), "the play phase is over")};
        case Contest::SubmitOutcome::Failed:
            break;
    }
    return storeFailure();
}

Answer GameApi::gameRank(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    if (!in.ok()) return fail(400, in.error());
    if (auto answer = authorize(form, id)) return std::move(*answer);
    const auto r = contest_.gameRank(id);
    if (!r) return storeFailure();
    return {200, r->ToJSON()};
}

Answer GameApi::globalRank(const FormBody& form) {
    Fields in(form);
    const std::string id = in.id(f::kId);
    if (!in.ok()) return fail(400, in.error());
    if (auto answer = authorize(form, id)) return std::move(*answer);
    contest_.closeDueCycles();
    const auto standing = store_.contestStanding(id);
    const auto top = store_.contestTop(kMaxRankRows);
    if (standing.status == store::Status::Failed || !top) return storeFailure();
    protocol::GlobalrankResponse r;
    r.playerrank = standing.value.rank;
    r.playerpoints = toInt(standing.value.points);
    for (const auto& row : *top) {
        protocol::PlayerRankResponse e;
        e._id = row.id == id ? row.id : row.publicId;
        e.playername = row.nickname;
        e.points = toInt(row.score);
        r.score.push_back(std::move(e));
    }
    return {200, r.ToJSON()};
}

// A player's statistics as the store counts them; a player who has played nothing gets
// zeros and empty lists. Words come from the contest results: the longest (of equal length,
// the first in A-Z order) and the one of most letter points (ties the same way).
Answer GameApi::statistics(const FormBody& form) {
    constexpr int kRecent = 30;
    Fields in(form);
    const std::string id = in.id(f::kId);
    if (!in.ok()) return fail(400, in.error());
    contest_.closeDueCycles();  // a cycle whose end has passed counts as won or not
    const auto stats = store_.statistics(id, kRecent);
    if (stats.status == store::Status::Failed) return storeFailure();
    const store::PlayerStatistics& s = stats.value;  // zeros for a player not stored
    const auto average = [](std::int64_t total, std::int64_t games) {
        return games > 0 ? toInt(total / games) : 0;
    };
    protocol::StatisticsResponse r;
    r.modes.push_back({"contest", toInt(s.contestPlayed), toInt(s.contestWon), toInt(s.contestBest),
                       average(s.contestTotal, s.contestPlayed)});
    r.modes.push_back({"classic", toInt(s.classicPlayed), std::nullopt, toInt(s.classicBest),
                       average(s.classicTotal, s.classicPlayed)});
    std::int64_t found = 0;
    for (const auto& joined : s.contestWordLists) {
        for (const auto& w : store::rules::splitWords(joined)) {
            ++found;
            const auto longer = [](const std::string& a, const std::string& b) {
                return a.size() != b.size() ? a.size() > b.size() : a < b;
            };
            if (r.longestword.empty() || longer(w, r.longestword)) r.longestword = w;
            const int points = hex::wordPoints(w);
            if (r.bestword.empty() || points > r.bestwordpoints ||
                (points == r.bestwordpoints && w < r.bestword)) {
                r.bestword = w;
                r.bestwordpoints = points;
            }
        }
    }
    r.wordsfound = toInt(found);
    for (const auto v : s.recentContestScores) r.contestscores.push_back(toInt(v));
    for (const auto v : s.recentClassicScores) r.classicscores.push_back(toInt(v));
    return {200, r.ToJSON()};
}

}  // namespace server::http
