#pragma once
// What both request runners (REST2020, REST) share: starting a GET or an urlencoded POST
// and waiting for it in a routine owned by the runner, without blocking the frame loop.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/WebRequests.h"
#include "game/net/RequestFields.h"

namespace game::net {

// The largest answer body the game reads: far above any answer of the game server (a classic
// game or a board with its word lists is some kilobytes), far below what would stall a frame
// to read.
inline constexpr std::size_t kMaxAnswerBytes = 1024u * 1024u;

// Why a finished transfer's answer is not to be used because of its size ("" when it is
// within kMaxAnswerBytes).
std::string oversizeAnswer(const engine::net::WebRequest& request);

// Starts an HTTP GET of `url` exactly as given, with `headers` sent as request headers.
std::shared_ptr<engine::net::WebRequest> startGet(engine::Engine& engine, const std::string& url,
                                                  const RequestHeaders& headers = {});
// `fields` with the player's secret (Globals.playerSecret) added last as "_secret" when they
// name the current player ("_id" is Globals.id), a secret is held and none is there yet.
FormFields withPlayerSecret(const FormFields& fields);
// Logs "POST " and starts a POST of the text fields (withPlayerSecret) and then the integer
// fields (as decimal text) as an urlencoded form, in their order. The secret is never logged.
std::shared_ptr<engine::net::WebRequest> startPost(engine::Engine& engine, const std::string& url,
                                                   const FormFields& postString,
                                                   const IntFormFields& postInt);

// Waits for `request` in a routine of `runner` and hands it to `finished` in a later frame,
// never inside this call. The routine owns the request: when the runner is destroyed or
// deactivated first, the transfer is aborted and `finished` never runs. Returns false (the
// request dropped and aborted, `finished` never run) when the routine cannot start because
// the runner's object is inactive.
bool sendAndWait(engine::Component& runner, std::shared_ptr<engine::net::WebRequest> request,
                 std::function<void(engine::net::WebRequest&)> finished);

}  // namespace game::net
