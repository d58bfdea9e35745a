#pragma once
// The game server API: one operation per exchange. Each builds the exchange's form (fields
// in a fixed order, values from the shared state) and posts it through the sender's
// REST2020 runner to the server's base address followed by the exchange's path; the answer
// comes back through onComplete (any HTTP answer) or onError (connection failure).
//
// Base address: Globals.server, except for the active-server request, which goes to
// regionalServerURL when Globals.TR is set and to mainServerURL otherwise.
//
// The player's secret: every request for the current player carries Globals.playerSecret,
// made on the device with its id, as "_secret" (added by the request runners). A secret in
// an answer is never taken over. An answer 403 to a request sent for the current player
// means the server holds that player to another secret (the player is in use on another
// device, or this device lost its key): playerRefused is told before onComplete runs,
// which still gets the answer like any other.
//
// Requests keeps no state; each sending scene script owns one. A missing runner (the
// sender's object has no REST2020) is logged as one error line and nothing is sent.
#include <functional>
#include <string>

#include "game/net/REST2020.h"

namespace game {

class Requests {
  public:
    using Callback = REST2020::Callback;

    // "/registernewplayer": _id, playername.
    void RegisterplayerRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/profile": _id, playername, fbid.
    void profileRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/active_server" on the regional or main address: _id, playername.
    void activeServerRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/join", "/solo", "/learner": _id, playername.
    void join(REST2020* urlLoader, Callback onComplete, Callback onError);
    void joinSolo(REST2020* urlLoader, Callback onComplete, Callback onError);
    void joinLearner(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/tutorial": _id. Logs "Registering id <id>".
    void TutorialRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/classic_join": _id, fbid, fbname, playername, currentGame = "0".
    // Logs "Registering id <id>".
    void ClassicJoinRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/classic_score_submit": _id, score = totalPoints, playername, fbid, fbname.
    void ClassicScoreSubmitRequest(REST2020* urlLoader, int totalPoints, Callback onComplete,
                                   Callback onError);
    // "/state": _id, playername.
    void stateRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/coins": _id. The answer is meant for onCoinsRequestComplete.
    void coinsRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/update_coins": _id, coins.
    void updateCoinsRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/fblogin": _id, fbid, fbname, playername.
    void FBLoginRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/fblogout": _id, fbid.
    void FBLogoutRequest(REST2020* urlLoader, Callback onComplete, Callback onError);
    // "/fbchangeaccount": _id, fbid, newid.
    void FBchangeaccountRequest(REST2020* urlLoader, const std::string& newid, Callback onComplete,
                                Callback onError);
    // "/fbgetaccounts": _id, fbid.
    void FBgetaccountsRequest(REST2020* urlLoader, Callback onComplete, Callback onError);

    // The answer of "/coins": raises Globals.coins to the server's balance, never lowers
    // it. A balance of -1 (unknown player) is logged as "coins not exists in db". An empty
    // body changes nothing and logs nothing; a body that is not a coins record (not JSON, a
    // wrong shape) changes nothing, with the reader's error line.
    static void onCoinsRequestComplete(engine::net::WebRequest& www);
    // Handlers that do nothing.
    static void onJoinError(engine::net::WebRequest& www);
    static void onJoinSoloError(engine::net::WebRequest& www);
    static void onUpdateCoinsError(engine::net::WebRequest& www);
    static void onGetCoinsError(engine::net::WebRequest& www);
    static void onUpdateCoinsRequestComplete(engine::net::WebRequest& www);

    // Told, on the main thread, of each 403 answer to a request sent for the player who is
    // still the current one; the home screen installs the dialog that offers a new start.
    // Without one, nothing but the runner's answer happens.
    static inline std::function<void(engine::Engine&)> playerRefused;
    // `onComplete` preceded by that check, for the exchanges sent through `runner` without
    // Requests (the name change).
    static Callback noticingRefusal(REST2020* runner, Callback onComplete);

  private:
    static void send(REST2020* urlLoader, const std::string& url, const FormFields& fields,
                     Callback onComplete, Callback onError);
};

}  // namespace game
