#pragma once
// The request runner of the game's screens: a scene script on the sender's own object that
// sends one HTTP request, waits for it in a routine without blocking the frame loop and
// then calls one of two callbacks on the main thread.
//
// Every HTTP answer, whatever its status (4xx and 5xx included), reaches onComplete; only a
// request that got no usable HTTP answer (unreachable server, refused or broken connection,
// TLS failure, malformed reply, or an answer larger than net::kMaxAnswerBytes) reaches
// onError, after its error text is logged. Nothing is
// retried and no time-out is set. The request lives in its routine: when the object is
// destroyed or deactivated first, the transfer is aborted and neither callback runs.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequests.h"
#include "game/net/RequestFields.h"

namespace game {

class REST2020 : public engine::Component {
  public:
    // Receives the finished request: status(), body() (the answer text) and error().
    using Callback = std::function<void(engine::net::WebRequest&)>;

    // Not used by this runner; kept so both runners have the same fields.
    engine::Ref<engine::Object> spinner;

    // An HTTP GET of `url` exactly as given (query strings are the caller's).
    void GET(const std::string& url, Callback onComplete, Callback onError);
    // Logs "POST ", then posts `post` as an urlencoded form in its order. `headers` is
    // accepted for the callers' convenience and never sent.
    void POST(const std::string& url, const FormFields& post, const RequestHeaders& headers,
              Callback onComplete, Callback onError);
    // As POST, with the text fields first and then the integer fields as decimal text.
    void POST2(const std::string& url, const FormFields& postString, const IntFormFields& postInt,
               const RequestHeaders& headers, Callback onComplete, Callback onError);

  private:
    void send(std::shared_ptr<engine::net::WebRequest> www, Callback onComplete, Callback onError);
};

}  // namespace game
