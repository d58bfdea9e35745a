/*
 * Sends GET and POST requests for a component and reports each result as a Download whose error
 * text decides between the two callbacks. The GET and POST variants only build the transfer and
 * hand it to send, which waits for it through net::sendAndWait. The POST path switches the busy
 * indicator on before sending, and send switches it off for every kind of request. The spinner
 * handle is shared by all requests of one runner and is looked up afresh each time.
 */
#include "game/net/REST.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/net/SendAndWait.h"

namespace game {

using engine::net::WebRequest;
using engine::net::WebResult;

namespace {

constexpr char kSpinnerTag[] = "tg_spinner";

// Reason phrases for answers whose status line carries none (HTTP/2).
const char* standardReason(long status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        case 505:
            return "HTTP Version Not Supported";
        // An unlisted status yields an empty phrase, and the error text is then the number alone,
        // such as "418".
        default:
            return "";
    }
}

}  // namespace

// The checks go from the most basic failure to the least: a transfer that failed, an answer too
// large, then the status. An empty error_ means success to send, so a failed transfer without its
// own text takes the name of its result. A 503 without a reason phrase becomes "503 Service
// Unavailable". Only a reference to the request is kept, so a Download must not outlive the
// callback it is passed to.
REST::Download::Download(const WebRequest& request) : request_(request) {
    if (request.result() != WebResult::Success) {
        error_ =
            request.error().empty() ? std::string(toString(request.result())) : request.error();
    } else if (error_ = net::oversizeAnswer(request); !error_.empty()) {
        // Too large to use, whatever its status.
    } else if (request.status() >= 400) {
        const std::string reason =
            request.reason().empty() ? standardReason(request.status()) : request.reason();
        error_ = std::to_string(request.status());
        if (!reason.empty()) error_ += " " + reason;
    }
}

void REST::GET(const std::string& url, Callback onComplete, Callback onError) {
    send(net::startGet(engine(), url), std::move(onComplete), std::move(onError));
}

void REST::GET(const std::string& url, const RequestHeaders& headers, Callback onComplete,
               Callback onError) {
    send(net::startGet(engine(), url, headers), std::move(onComplete), std::move(onError));
}

void REST::POST(const std::string& url, const FormFields& post, const RequestHeaders& headers,
                Callback onComplete, Callback onError) {
    POST2(url, post, {}, headers, std::move(onComplete), std::move(onError));
}

void REST::POST2(const std::string& url, const FormFields& postString, const IntFormFields& postInt,
                 const RequestHeaders& /*headers: not sent*/, Callback onComplete,
                 Callback onError) {
    // The lookup has to come before the indicator is shown, since the handle may be unset or left
    // from an earlier request.
    lookUpSpinner();
    if (engine::Object* s = spinner.get()) s->setActive(true);
    send(net::startPost(engine(), url, postString, postInt), std::move(onComplete),
         std::move(onError));
}

void REST::lookUpSpinner() {
    engine::Object* found = engine().findWithTag(kSpinnerTag);
    // When nothing carries the tag the handle is emptied, so showing and hiding then do nothing.
    spinner = found ? found->ref() : engine::Ref<engine::Object>{};
}

void REST::hideSpinner() {
    if (engine::Object* s = spinner.get()) s->setActive(false);
}

void REST::send(std::shared_ptr<WebRequest> www, Callback onComplete, Callback onError) {
    lookUpSpinner();
    const bool waiting = net::sendAndWait(
        *this, std::move(www),
        [this, onComplete = std::move(onComplete), onError = std::move(onError)](WebRequest& done) {
            Download download(done);
            // Hidden before either callback runs, so that whatever the callback does with the
            // indicator is not undone afterwards.
            hideSpinner();
            if (!download.error().empty()) {
                engine::log::error(download.error());
                if (onError) onError(download);
                return;
            }
            if (onComplete) onComplete(download);
        });
    // Nothing is sent from an inactive object: an indicator shown for it goes again.
    if (!waiting) hideSpinner();
}

}  // namespace game
