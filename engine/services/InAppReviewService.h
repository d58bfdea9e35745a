#pragma once
// The store's in-app review: ask for a review flow (a ticket), then launch it with that
// ticket. Whether a review sheet is shown is the store's decision; the app learns nothing
// of the player's answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace engine::services {

struct ReviewTicket {
    std::uint64_t id = 0;
};

class InAppReviewService {
  public:
    virtual ~InAppReviewService() = default;
    // `onDone` receives the ticket, or nothing when the request failed.
    virtual void requestReviewFlow(std::function<void(std::optional<ReviewTicket>)> onDone) = 0;
    // `onDone` tells whether the flow ran without error.
    virtual void launchReviewFlow(const ReviewTicket& ticket,
                                  std::function<void(bool ok)> onDone) = 0;

    static InAppReviewService& shared();
    static void setShared(std::unique_ptr<InAppReviewService> service);
};

// Shows nothing and records every call. Tickets are single-use: launching one that was not
// handed out, or a second time, fails. Failures of either step can be switched on for tests.
class LocalInAppReviewService : public InAppReviewService {
  public:
    void requestReviewFlow(std::function<void(std::optional<ReviewTicket>)> onDone) override;
    void launchReviewFlow(const ReviewTicket& ticket, std::function<void(bool ok)> onDone) override;

    void setRequestFails(bool fails) { requestFails_ = fails; }
    void setLaunchFails(bool fails) { launchFails_ = fails; }
    // Tickets handed out and not yet launched.
    std::size_t openTickets() const { return open_.size(); }

  private:
    bool requestFails_ = false;
    bool launchFails_ = false;
    std::uint64_t nextTicket_ = 1;
    std::set<std::uint64_t> open_;
};

}  // namespace engine::services
