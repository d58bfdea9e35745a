#pragma once
// The store's in-app review flow, in two steps on the review service: ask for a review
// ticket, then launch the flow with it. Each failing step is only logged ("Error in Review
// 1", "Error in Review 2"); nothing is shown to the player and nothing is retried. The scene
// object that carries it is tagged "reviewmanager".
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/services/InAppReviewService.h"

namespace game {

class CustomReviewMgr : public engine::Component {
  public:
    // The review service of the current request (the shared one when the request starts).
    engine::services::InAppReviewService* _reviewManager = nullptr;
    // The ticket between the two steps; cleared when the flow has ended.
    std::optional<engine::services::ReviewTicket> _playReviewInfo;

    // Logs "Starting in-app review" and starts RequestGooglePlayReview on this object.
    void AskForGooglePlayReview();
    engine::Routine RequestGooglePlayReview();
};

}  // namespace game
