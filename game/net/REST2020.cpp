/*
 * Sends requests for the game's screens and sorts the outcome by transport alone, leaving the HTTP
 * status to the receiving handler. GET and POST2 build the transfer, POST goes through POST2 with
 * no integer fields, and all end in send. The runner itself keeps no state between requests.
 */
#include "game/net/REST2020.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/net/SendAndWait.h"

namespace game {

using engine::net::WebRequest;
using engine::net::WebResult;

void REST2020::GET(const std::string& url, Callback onComplete, Callback onError) {
    send(net::startGet(engine(), url), std::move(onComplete), std::move(onError));
}

void REST2020::POST(const std::string& url, const FormFields& post,
                    const RequestHeaders& /*headers: never sent*/, Callback onComplete,
                    Callback onError) {
    POST2(url, post, {}, {}, std::move(onComplete), std::move(onError));
}

void REST2020::POST2(const std::string& url, const FormFields& postString,
                     const IntFormFields& postInt, const RequestHeaders& /*headers: never sent*/,
                     Callback onComplete, Callback onError) {
    send(net::startPost(engine(), url, postString, postInt), std::move(onComplete),
         std::move(onError));
}

void REST2020::send(std::shared_ptr<WebRequest> www, Callback onComplete, Callback onError) {
    // When the routine cannot start (inactive object) the request is dropped, which aborts
    // the transfer: no callback runs, as for a runner deactivated later.
    net::sendAndWait(
        *this, std::move(www),
        [onComplete = std::move(onComplete), onError = std::move(onError)](WebRequest& done) {
            // Starts from the size check, which leaves the text empty for an answer of acceptable
            // size. A failed transfer then overrides it with its own error, or with the result's
            // name when there is none, and any text at all means onError.
            std::string failure = net::oversizeAnswer(done);
            if (done.result() != WebResult::Success)
                failure =
                    done.error().empty() ? std::string(toString(done.result())) : done.error();
            if (!failure.empty()) {
                engine::log::error(failure);
                if (onError) onError(done);
                return;
            }
            if (onComplete) onComplete(done);
        });
}

}  // namespace game
