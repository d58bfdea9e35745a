/*
 * Hands out numbered review tickets and lets each be launched once, keeping the numbers still open
 * in a set. Both steps record their call and finish inside it, running the callback last, so a
 * callback can already launch the ticket it receives.
 */
#include "engine/services/InAppReviewService.h"

#include <string>

#include "engine/services/CallRecord.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

InAppReviewService& InAppReviewService::shared() {
    return *detail::serviceSlot<InAppReviewService, LocalInAppReviewService>();
}

void InAppReviewService::setShared(std::unique_ptr<InAppReviewService> service) {
    detail::installService<InAppReviewService, LocalInAppReviewService>(std::move(service));
}

void LocalInAppReviewService::requestReviewFlow(
    std::function<void(std::optional<ReviewTicket>)> onDone) {
    std::optional<ReviewTicket> ticket;
    if (!requestFails_) {
        // Ids count up from 1, and a failed request uses none up: success, failure, success gives
        // tickets 1 and 2.
        ticket = ReviewTicket{nextTicket_++};
        open_.insert(ticket->id);
    }
    CallRecord::shared().add("review", "requestReviewFlow",
                             {ticket ? "ticket " + std::to_string(ticket->id) : "error"});
    if (onDone) onDone(ticket);
}

void LocalInAppReviewService::launchReviewFlow(const ReviewTicket& ticket,
                                               std::function<void(bool ok)> onDone) {
    // Erasing spends the ticket even when the launch is set to fail, so a retry needs a new
    // request.
    const bool known = open_.erase(ticket.id) > 0;
    const bool ok = known && !launchFails_;
    CallRecord::shared().add("review", "launchReviewFlow",
                             {"ticket " + std::to_string(ticket.id), ok ? "ok" : "error"});
    if (onDone) onDone(ok);
}

}  // namespace engine::services
