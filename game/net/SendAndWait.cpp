/*
 * Starts GETs and urlencoded POSTs on the shared WebRequests and waits for them frame by frame in
 * a routine of a component. A caller first gets a request from one of the start functions, which
 * make sure that the request pump is there, and then hands it to sendAndWait. For a POST the
 * player's secret joins the form on the way, so callers pass their fields without it.
 */
#include "game/net/SendAndWait.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/net/RequestPump.h"
#include "game/state/Globals.h"
#include "protocol/FormFields.h"

namespace game::net {

using engine::net::WebRequest;
using engine::net::WebRequests;

namespace {

engine::Routine waitFor(std::shared_ptr<WebRequest> www,
                        std::function<void(WebRequest&)> finished) {
    // The routine frame owns the request: killing the routine (owner destroyed or
    // deactivated) drops the last pointer and aborts the transfer silently.
    const WebRequest* request = www.get();
    // Waiting one frame before the first check keeps `finished` out of the sendAndWait call even
    // when the request is already done.
    co_await engine::nextFrame();
    co_await engine::until([request] { return request->isDone() || request->isAborted(); });
    // An abort ends the wait too, or the routine would hang, but `finished` is not told.
    if (www->isAborted()) co_return;
    if (finished) finished(*www);
}

}  // namespace

std::shared_ptr<WebRequest> startGet(engine::Engine& engine, const std::string& url,
                                     const RequestHeaders& headers) {
    engine::net::ensureRequestPump(engine);
    if (headers.empty()) return WebRequests::shared().get(url, nullptr);
    const WebRequests::Headers list(headers.begin(), headers.end());
    return WebRequests::shared().get(url, list, nullptr);
}

FormFields withPlayerSecret(const FormFields& fields) {
    // Without the check of the id, an empty "_id" field would equal an empty Globals.id and pass
    // for the current player.
    if (Globals.playerSecret.empty() || Globals.id.empty()) return fields;
    bool forPlayer = false;
    for (const auto& [name, value] : fields) {
        // A secret given by the caller wins, wherever it stands in the list, so the form never
        // gets a second one.
        if (name == protocol::fields::kSecret) return fields;
        forPlayer = forPlayer || (name == protocol::fields::kId && value == Globals.id);
    }
    if (!forPlayer) return fields;
    FormFields out = fields;
    out.emplace_back(protocol::fields::kSecret, Globals.playerSecret);
    return out;
}

std::shared_ptr<WebRequest> startPost(engine::Engine& engine, const std::string& url,
                                      const FormFields& postString, const IntFormFields& postInt) {
    engine::log::info("POST ");
    engine::net::ensureRequestPump(engine);
    return WebRequests::shared().post(url, buildForm(withPlayerSecret(postString), postInt),
                                      nullptr);
}

std::string oversizeAnswer(const WebRequest& request) {
    // A body of exactly 1048576 bytes still passes; one byte more gives the sentence.
    if (request.body().size() <= kMaxAnswerBytes) return {};
    return "The answer of " + request.url() + " has " + std::to_string(request.body().size()) +
           " bytes, more than the " + std::to_string(kMaxAnswerBytes) + " the game reads";
}

bool sendAndWait(engine::Component& runner, std::shared_ptr<WebRequest> request,
                 std::function<void(WebRequest&)> finished) {
    return runner.startRoutine(waitFor(std::move(request), std::move(finished))) != 0;
}

}  // namespace game::net
