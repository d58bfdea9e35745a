#include "game/services/CustomReviewMgr.h"

#include <memory>

#include "engine/core/Log.h"

namespace game {
namespace {

// What a service step reports back. The service may answer at once or frames later, and
// after this component has gone, so the answer lives in its own shared slot.
template <class T>
struct Answer {
    bool arrived = false;
    T value{};
};

// Waits until the answer has arrived. The answer is read through a plain pointer: the
// routine's own shared_ptr keeps it alive for as long as the routine can resume. An answer
// that came at once needs no wait.
template <class T>
engine::Routine waitFor(const Answer<T>& answer) {
    if (answer.arrived) co_return;
    const Answer<T>* a = &answer;
    co_await engine::until([a] { return a->arrived; });
}

}  // namespace

void CustomReviewMgr::AskForGooglePlayReview() {
    engine::log::info("Starting in-app review");
    startRoutine(RequestGooglePlayReview());
}

engine::Routine CustomReviewMgr::RequestGooglePlayReview() {
    _reviewManager = &engine::services::InAppReviewService::shared();
    engine::log::info("Requesting Review");
    auto ticket = std::make_shared<Answer<std::optional<engine::services::ReviewTicket>>>();
    _reviewManager->requestReviewFlow([ticket](auto t) {
        ticket->value = t;
        ticket->arrived = true;
    });
    co_await waitFor(*ticket);
    if (!ticket->value) {
        engine::log::error("Error in Review 1");
        co_return;
    }
    _playReviewInfo = ticket->value;

    auto launched = std::make_shared<Answer<bool>>();
    _reviewManager->launchReviewFlow(*_playReviewInfo, [launched](bool ok) {
        launched->value = ok;
        launched->arrived = true;
    });
    co_await waitFor(*launched);
    _playReviewInfo.reset();
    if (!launched->value) engine::log::error("Error in Review 2");
}

}  // namespace game
