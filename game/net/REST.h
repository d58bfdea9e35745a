#pragma once
// The request runner with a busy indicator: like REST2020, it sends one HTTP request from
// the sender's own object, waits for it in a routine and calls one of two callbacks, but
//   - POST and POST2 show the indicator (the active object tagged "tg_spinner") while the
//     request runs, and every request hides it when it ends;
//   - an HTTP status of 400 or more is an error: the callee gets onError, with the error
//     text "<status> <reason phrase>", like a connection failure; so is an answer larger
//     than net::kMaxAnswerBytes, whatever its status.
// Nothing is retried and no time-out is set; a runner destroyed or deactivated before the
// answer aborts the transfer and calls nothing. A runner whose object is inactive sends
// nothing and leaves the indicator hidden.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequests.h"
#include "game/net/RequestFields.h"

namespace game {

class REST : public engine::Component {
  public:
    // The finished transfer handed to the callbacks.
    class Download {
      public:
        explicit Download(const engine::net::WebRequest& request);
        // The answer body as text; empty without an answer.
        const std::string& body() const { return request_.body(); }
        // Why the transfer failed: the connection error, or "<status> <reason>" for a status
        // of 400 or more; empty on success.
        const std::string& error() const { return error_; }
        // HTTP status; 0 without an answer.
        long status() const { return request_.status(); }
        const engine::net::WebRequest& request() const { return request_; }

      private:
        const engine::net::WebRequest& request_;
        std::string error_;
    };
    using Callback = std::function<void(Download&)>;

    // The busy indicator found by the last lookup, or none.
    engine::Ref<engine::Object> spinner;

    // An HTTP GET of `url` exactly as given; the indicator is not shown.
    void GET(const std::string& url, Callback onComplete, Callback onError);
    // As above, with `headers` sent as request headers in their order.
    void GET(const std::string& url, const RequestHeaders& headers, Callback onComplete,
             Callback onError);
    // Shows the indicator, logs "POST " and posts `post` as an urlencoded form in its order.
    // `headers` is not sent.
    void POST(const std::string& url, const FormFields& post, const RequestHeaders& headers,
              Callback onComplete, Callback onError);
    // As POST, with the text fields first and then the integer fields as decimal text.
    void POST2(const std::string& url, const FormFields& postString, const IntFormFields& postInt,
               const RequestHeaders& headers, Callback onComplete, Callback onError);

  private:
    void lookUpSpinner();
    void hideSpinner();
    void send(std::shared_ptr<engine::net::WebRequest> www, Callback onComplete, Callback onError);
};

}  // namespace game
