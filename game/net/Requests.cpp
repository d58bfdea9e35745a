/*
 * Turns each game server operation into an ordered list of text fields and posts it without
 * waiting. An operation picks a path, copies its values out of Globals at the moment of the call
 * and passes both, with the two callbacks, to send(). There the runner is checked and the
 * completion callback is wrapped by noticingRefusal(), so that an arriving answer is first tested
 * for a refusal and then handed to the caller's own handler. The id is remembered at sending time,
 * which ties a late answer to the player it was meant for.
 */
#include "game/net/Requests.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/state/Globals.h"
#include "protocol/FormFields.h"
#include "protocol/Paths.h"
#include "protocol/coinsResponse.h"

namespace game {

namespace f = protocol::fields;
namespace p = protocol::paths;

namespace {

// The two strings are joined as they are, with no separator added. The paths begin with a slash,
// so Globals.server has to end without one.
std::string url(const char* path) {
    return Globals.server + path;
}

}  // namespace

// Common last step of the operations. It touches no member of the object, and neither does the
// wrapped callback, so the Requests that sent a form need not live until its answer.
void Requests::send(REST2020* urlLoader, const std::string& address, const FormFields& fields,
                    Callback onComplete, Callback onError) {
    // A runner that exists but is already destroyed counts as missing. On this way out neither
    // onComplete nor onError runs, so a caller must not rely on hearing back.
    if (!urlLoader || urlLoader->isDestroyed()) {
        engine::log::error("No request runner to send " + address);
        return;
    }
    // onComplete and onError are separate objects, so moving both within one call is fine whatever
    // order the arguments are evaluated in. onError goes through unwrapped because a failed
    // connection has no status to look at.
    urlLoader->POST(address, fields, {}, noticingRefusal(urlLoader, std::move(onComplete)),
                    std::move(onError));
}

// The returned callback holds the id by value and the runner by a reference that is looked up
// again when the answer comes, since both may have changed by then.
Requests::Callback Requests::noticingRefusal(REST2020* runner, Callback onComplete) {
    // Without a runner there is no engine to give playerRefused, so the callback goes back
    // unchanged. send() has already ruled this out; the test serves direct callers.
    if (!runner) return onComplete;
    return [id = Globals.id, runner = runner->refAs<REST2020>(),
            onComplete = std::move(onComplete)](engine::net::WebRequest& www) {
        // Only for the player the request was sent for: after a new start, a late refusal of
        // the old id changes nothing.
        if (www.status() == 403 && id == Globals.id) {
            // Logged whether or not a handler is installed, so a refusal leaves a trace even when
            // no dialog can open.
            engine::log::error("The server refused this player's key (403 from " + www.url() + ")");
            // playerRefused is read when the answer arrives, not when the request is sent, so a
            // handler installed in between is still called. It is skipped when the runner is gone.
            if (auto* r = runner.get(); r && playerRefused) playerRefused(r->engine());
        }
        // Runs for a 403 too, so a handler that cares about the status has to test it itself. An
        // empty callback is allowed.
        if (onComplete) onComplete(www);
    };
}

void Requests::RegisterplayerRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kRegisterNewPlayer),
         {{f::kId, Globals.id}, {f::kPlayername, Globals.playername}}, std::move(onComplete),
         std::move(onError));
}

// The values are passed on unchecked: an empty name or fbid is not left out of the list here.
void Requests::profileRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kProfile),
         {{f::kId, Globals.id},
          {f::kPlayername, Globals.playername},
          {f::kFbId, Globals.playerFBId}},
         std::move(onComplete), std::move(onError));
}

void Requests::activeServerRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    // Asked of the regional or main server whatever the test flag and the chosen server say.
    const std::string base = Globals.TR ? Globals.regionalServerURL : Globals.mainServerURL;
    send(urlLoader, base + p::kActiveServer,
         {{f::kId, Globals.id}, {f::kPlayername, Globals.playername}}, std::move(onComplete),
         std::move(onError));
}

// join, joinSolo and joinLearner differ in the path alone. A field meant for all three has to be
// added in each of them.
void Requests::join(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kJoin), {{f::kId, Globals.id}, {f::kPlayername, Globals.playername}},
         std::move(onComplete), std::move(onError));
}

void Requests::joinSolo(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kSolo), {{f::kId, Globals.id}, {f::kPlayername, Globals.playername}},
         std::move(onComplete), std::move(onError));
}

void Requests::joinLearner(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kLearner), {{f::kId, Globals.id}, {f::kPlayername, Globals.playername}},
         std::move(onComplete), std::move(onError));
}

void Requests::TutorialRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    engine::log::info("Registering id " + Globals.id);
    send(urlLoader, url(p::kTutorial), {{f::kId, Globals.id}}, std::move(onComplete),
         std::move(onError));
}

void Requests::ClassicJoinRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    engine::log::info("Registering id " + Globals.id);
    send(urlLoader, url(p::kClassicJoin),
         {{f::kId, Globals.id},
          {f::kFbId, Globals.playerFBId},
          {f::kFbName, Globals.playerFBName},
          {f::kPlayername, Globals.playername},
          {f::kCurrentGame, "0"}},
         std::move(onComplete), std::move(onError));
}

// The points come from the caller, not from Globals, and are sent as decimal text: 250 becomes
// "250".
void Requests::ClassicScoreSubmitRequest(REST2020* urlLoader, int totalPoints, Callback onComplete,
                                         Callback onError) {
    send(urlLoader, url(p::kClassicScoreSubmit),
         {{f::kId, Globals.id},
          {f::kScore, std::to_string(totalPoints)},
          {f::kPlayername, Globals.playername},
          {f::kFbId, Globals.playerFBId},
          {f::kFbName, Globals.playerFBName}},
         std::move(onComplete), std::move(onError));
}

void Requests::stateRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kState), {{f::kId, Globals.id}, {f::kPlayername, Globals.playername}},
         std::move(onComplete), std::move(onError));
}

void Requests::coinsRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kCoins), {{f::kId, Globals.id}}, std::move(onComplete),
         std::move(onError));
}

// Sends the whole balance as it stands at the call, not a difference: with Globals.coins at 120
// the form carries "120", however the balance came about.
void Requests::updateCoinsRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kUpdateCoins),
         {{f::kId, Globals.id}, {f::kCoins, std::to_string(Globals.coins)}}, std::move(onComplete),
         std::move(onError));
}

void Requests::FBLoginRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kFbLogin),
         {{f::kId, Globals.id},
          {f::kFbId, Globals.playerFBId},
          {f::kFbName, Globals.playerFBName},
          {f::kPlayername, Globals.playername}},
         std::move(onComplete), std::move(onError));
}

void Requests::FBLogoutRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kFbLogout), {{f::kId, Globals.id}, {f::kFbId, Globals.playerFBId}},
         std::move(onComplete), std::move(onError));
}

// newid travels beside the current id. Globals.id itself is not changed here, so taking over the
// new account is left to the caller.
void Requests::FBchangeaccountRequest(REST2020* urlLoader, const std::string& newid,
                                      Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kFbChangeAccount),
         {{f::kId, Globals.id}, {f::kFbId, Globals.playerFBId}, {f::kNewId, newid}},
         std::move(onComplete), std::move(onError));
}

void Requests::FBgetaccountsRequest(REST2020* urlLoader, Callback onComplete, Callback onError) {
    send(urlLoader, url(p::kFbGetAccounts), {{f::kId, Globals.id}, {f::kFbId, Globals.playerFBId}},
         std::move(onComplete), std::move(onError));
}

// Merges the two balances by taking the larger: 50 here and 80 on the server gives 80, while 80
// here and 50 there stays 80.
void Requests::onCoinsRequestComplete(engine::net::WebRequest& www) {
    auto read = protocol::coinsResponse::CreateFromJSON(www.body());
    // A body that is not JSON or of the wrong shape was logged by the reader; an empty body
    // carries no balance and ends the handler without a word.
    if (!read) return;
    // -1 is a marker, not a balance. It is caught before the comparison so that it gets its own
    // log line; against a balance of 0 or more it would just lose silently.
    if (read->coins == -1) {
        engine::log::info("coins not exists in db");
        return;
    }
    // The local balance is raised to the server's, never lowered.
    if (Globals.coins < read->coins) Globals.coins = read->coins;
}

void Requests::onJoinError(engine::net::WebRequest&) {}
void Requests::onJoinSoloError(engine::net::WebRequest&) {}
void Requests::onUpdateCoinsError(engine::net::WebRequest&) {}
void Requests::onGetCoinsError(engine::net::WebRequest&) {}
void Requests::onUpdateCoinsRequestComplete(engine::net::WebRequest&) {}

}  // namespace game
