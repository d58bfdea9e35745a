/*
 * Implements the local analytics service, which answers start-up and consent requests from preset
 * outcomes and turns events into text for the shared CallRecord. Event names are also kept in
 * sent_, which clearing the record does not touch.
 */
#include "engine/services/AnalyticsService.h"

#include <sstream>

#include "engine/services/CallRecord.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

std::string describe(const std::pair<std::string, EventValue>& parameter) {
    std::ostringstream out;
    out << parameter.first << '=';
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Without this branch a bool would stream as 1 or 0. Doubles use the stream's default
            // six significant digits, so 0.12345678 becomes 0.123457.
            if constexpr (std::is_same_v<T, bool>)
                out << (v ? "true" : "false");
            else
                out << v;
        },
        parameter.second);
    return out.str();
}

AnalyticsService& AnalyticsService::shared() {
    return *detail::serviceSlot<AnalyticsService, LocalAnalyticsService>();
}

void AnalyticsService::setShared(std::unique_ptr<AnalyticsService> service) {
    detail::installService<AnalyticsService, LocalAnalyticsService>(std::move(service));
}

void LocalAnalyticsService::initialize(std::function<void(bool ok)> onDone) {
    CallRecord::shared().add("analytics", "initialize");
    // Calling an empty std::function throws, so a caller may pass none.
    if (onDone) onDone(initializeSucceeds_);
}

void LocalAnalyticsService::checkConsents(std::function<void(ConsentResult)> onDone) {
    CallRecord::shared().add("analytics", "checkConsents");
    if (onDone) onDone(consent_);
}

void LocalAnalyticsService::sendEvent(std::string_view name, const EventParameters& parameters) {
    // The name comes first, then the parameters in order: "win" with an integer score of 3 gives
    // {"win", "score=3"}.
    std::vector<std::string> args{std::string(name)};
    for (const auto& p : parameters) args.push_back(describe(p));
    CallRecord::shared().add("analytics", "sendEvent", std::move(args));
    sent_.emplace_back(name);
}

void LocalAnalyticsService::flush() {
    CallRecord::shared().add("analytics", "flush");
}

}  // namespace engine::services
