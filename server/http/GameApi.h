#pragma once
// The exchanges of the game server, independent of the HTTP library: a path and the decoded
// form in, a status and a JSON body out. Every answer body is one of the protocol records
// (written by its ToJSON), {"error": "..."} for a request that cannot be used, or empty for
// a refused credential.
//
// Field rules, for every exchange:
// - every field the game sends on that path must be present and well formed; extra fields
//   are ignored;
// - "_id", "fbid" and "newid": 1 to 64 characters of A-Z a-z 0-9 "-_.";
// - "playername", "newplayername": 3 to 12 characters after trimming white space, no control
//   characters (stored trimmed);
// - "fbname": at most 64 characters, no control characters (may be blank);
// - "score", "coins", "currentGame": digits only, 0 to 2147483647;
// - "words": at most kMaxSubmittedWords entries separated by ",";
// - "_secret": the player's secret, 32 lower-case hex digits the game made itself; required
//   from every player who has one (see GameApi.cpp).
// A request that breaks a rule is answered with status 400 and stores nothing. Where the
// game would copy a missing field of the answer over its own state (the nickname of
// "/update_playername", the standing of "/classic_score_submit", the balance of
// "/update_coins"), a request refused by these rules still carries that field, next to
// "error".
//
// Statuses: 200 answered; 201 "/registernewplayer" created the player; 400 unusable request;
// 403 (empty body) without the player's secret, and for an unknown id where the exchange
// creates no player (see GameApi.cpp); 404 the account exchanges of the social network,
// which this server does not offer; 409 words submitted outside the play phase; 422 refused
// by a game rule (a name outside the rules, a classic score the issued game does not allow);
// 500 store failure.
//
// Thread safety: handle() may be called from several threads at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/classic/ClassicGenerator.h"
#include "server/classic/ClassicPool.h"
#include "server/hex/BoardGenerator.h"
#include "server/http/Contest.h"
#include "server/http/FormBody.h"
#include "server/http/NameFilter.h"
#include "server/store/GameStore.h"
#include "server/words/DefinitionShelf.h"
#include "server/words/Dictionary.h"

namespace server::http {

struct ApiSettings {
    std::uint64_t seed = 1;
    ContestTimes contest;
    int boardPool = 64;  // boards the contest cycles take turns with
    classic::GameSettings classic;
    // Classic games kept ready (made ahead by classicPoolThreads threads from the first join;
    // 0: half the cores). 1024 ten-level games are about 10 MB; the pool also stops at
    // ClassicPool::kDefaultMaxBytes of answers.
    int classicPool = 1024;
    int classicPoolThreads = 0;
    // Answers "/define" (DefineExchange.cpp); none: definitions are unavailable.
    std::shared_ptr<words::DefinitionShelf> definitions;
};

struct Answer {
    int status = 200;
    std::string body;
};

class GameApi {
  public:
    // Keeps references to the store and the dictionary, which must outlive the API.
    GameApi(store::GameStore& store, const words::Dictionary& dictionary, ApiSettings settings,
            Clock clock = {});

    // True for every path the server answers (all of them take POST only).
    static bool knows(std::string_view path);
    // Every path the server answers.
    static std::vector<std::string> paths();
    // Classic games made ahead and not handed out yet.
    std::size_t classicGamesReady() const { return classicPool_->ready(); }
    // True for the paths whose exchange reads or writes the store.
    static bool touchesStore(std::string_view path);
    // True for the store exchanges that mostly only read (a refused classic submit, the coins,
    // the rankings, the board of the contest for a known player) and that change nothing in
    // memory before a write but what a second run changes alike: they may be tried first
    // where the store must not wait (store/NoWait.h) and run again on a store thread.
    static bool readsFirst(std::string_view path);

    Answer handle(std::string_view path, const FormBody& form);

    Contest& contest() { return contest_; }

  private:
    using Handler = Answer (GameApi::*)(const FormBody&);
    // The exchange that answers `path`; null for a path the server does not answer.
    static Handler handlerFor(std::string_view path);
    // The route table: every path with the exchange that answers it.
    static std::span<const std::pair<std::string_view, Handler>> routes();

    Answer registerNewPlayer(const FormBody& form);
    Answer profile(const FormBody& form);
    Answer activeServer(const FormBody& form);
    Answer classicJoin(const FormBody& form);
    Answer classicScoreSubmit(const FormBody& form);
    Answer updatePlayername(const FormBody& form);
    Answer coins(const FormBody& form);
    Answer updateCoins(const FormBody& form);
    Answer join(const FormBody& form);
    Answer state(const FormBody& form);
    Answer solo(const FormBody& form);
    Answer learner(const FormBody& form);
    Answer tutorial(const FormBody& form);
    Answer scoreSubmit(const FormBody& form);
    Answer gameRank(const FormBody& form);
    Answer globalRank(const FormBody& form);
    Answer socialAccounts(const FormBody& form);
    Answer define(const FormBody& form);
    Answer statistics(const FormBody& form);

    // The credential check (GameApi.cpp). An admitted creating request for an unknown id
    // carries the digest the new player is bound to.
    enum class Access { Granted, Refused, Failed };
    struct Admission {
        Access access = Access::Refused;
        std::string newDigest;
    };
    Admission admit(const FormBody& form, std::string_view id, bool creates);
    // The answer to a request the admission does not let through; nullopt when it does.
    std::optional<Answer> denied(const Admission& admission);
    // The refusal or failure of a request for an existing player; nullopt when served.
    std::optional<Answer> authorize(const FormBody& form, std::string_view id);
    // Admits a request of an exchange that creates unknown players and creates the player
    // when it is new: `answer` is the refusal or failure, else the request is served.
    struct Enrolled {
        std::optional<Answer> answer;
        bool created = false;
    };
    Enrolled enroll(const FormBody& form, std::string_view id, std::string_view name);
    Enrolled enroll(const FormBody& form, const Admission& admission, std::string_view id,
                    std::string_view name);
    // 403 with an empty body: the same whatever is stored for the id.
    static Answer refusal();
    // The profile record of a stored player.
    Answer playerAnswer(std::string_view id, int status);

    Answer practice(const FormBody& form, hex::BoardKind kind);
    // The classic standing of a player: rank, accumulated total and the top rows.
    std::optional<protocol::CLGlobalrankResponse> classicStanding(std::string_view id);

    store::GameStore& store_;
    const words::Dictionary& dictionary_;
    ApiSettings settings_;
    hex::BoardGenerator boards_;
    classic::ClassicGenerator classic_;
    // The game of a number, its answer written once (GameApi.cpp); the pool hands them out.
    std::optional<classic::PreparedGame> prepareClassicGame(std::int64_t number) const;
    std::optional<std::int64_t> claimClassicNumbers();
    std::optional<std::int64_t> classicNumberBase_;  // blocks start here (see claimClassicNumbers)
    std::mutex classicNumberMutex_;
    std::unique_ptr<classic::ClassicPool> classicPool_;
    Contest contest_;
    NameFilter names_;
    std::atomic<std::uint64_t> practiceCount_{0};
    std::uint64_t practiceRun_ = 0;
};

}  // namespace server::http
