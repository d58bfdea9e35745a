#include "game/net/REST2020.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/net/RequestPump.h"

namespace game {

using engine::net::WebRequest;
using engine::net::WebRequests;
using engine::net::WebResult;

void REST2020::GET(const std::string& url, Callback onComplete, Callback onError) {
    engine::net::ensureRequestPump(engine());
    send(WebRequests::shared().get(url, nullptr), std::move(onComplete), std::move(onError));
}

void REST2020::POST(const std::string& url, const FormFields& post,
                    const RequestHeaders& /*headers: never sent*/, Callback onComplete,
                    Callback onError) {
    POST2(url, post, {}, {}, std::move(onComplete), std::move(onError));
}

void REST2020::POST2(const std::string& url, const FormFields& postString,
                     const IntFormFields& postInt, const RequestHeaders& /*headers: never sent*/,
                     Callback onComplete, Callback onError) {
    engine::log::info("POST ");
    engine::net::ensureRequestPump(engine());
    send(WebRequests::shared().post(url, buildForm(postString, postInt), nullptr),
         std::move(onComplete), std::move(onError));
}

void REST2020::send(std::shared_ptr<WebRequest> www, Callback onComplete, Callback onError) {
    // When the routine cannot start (inactive object) it is dropped with the request, which
    // aborts the transfer: no callback runs, as for a runner deactivated later.
    startRoutine(WaitForRequest(std::move(www), std::move(onComplete), std::move(onError)));
}

engine::Routine REST2020::WaitForRequest(std::shared_ptr<WebRequest> www, Callback onComplete,
                                         Callback onError) {
    // The routine frame owns the request: killing the routine (owner destroyed or
    // deactivated) drops the last pointer and aborts the transfer silently.
    const WebRequest* request = www.get();
    // Callbacks always run in a later frame, never inside the sending call.
    co_await engine::nextFrame();
    co_await engine::until([request] { return request->isDone() || request->isAborted(); });
    if (www->isAborted()) co_return;
    if (www->result() != WebResult::Success) {
        engine::log::error(www->error().empty() ? std::string(toString(www->result()))
                                                : www->error());
        if (onError) onError(*www);
        co_return;
    }
    if (onComplete) onComplete(*www);
}

}  // namespace game
