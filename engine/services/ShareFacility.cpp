/*
 * Keeps one installed share facility and supplies the local one, which records a request before
 * passing it to the system.
 */
#include "engine/services/ShareFacility.h"

#include "engine/services/CallRecord.h"
#include "engine/services/PlatformSystem.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

ShareFacility& ShareFacility::shared() {
    return *detail::serviceSlot<ShareFacility, LocalShareFacility>();
}

// A null facility brings back a fresh local one. The previous object is destroyed, so references
// from shared() must not be kept across this call.
void ShareFacility::setShared(std::unique_ptr<ShareFacility> facility) {
    detail::installService<ShareFacility, LocalShareFacility>(std::move(facility));
}

void LocalShareFacility::shareText(std::string_view subject, std::string_view text,
                                   std::string_view chooserTitle) {
    CallRecord::shared().add("share", "shareText",
                             {std::string(subject), std::string(text), std::string(chooserTitle)});
    // Counts requests, not successes: it rises even where systemShare() returns false.
    ++shares_;
    detail::systemShare(std::string(subject), std::string(text));
}

}  // namespace engine::services
