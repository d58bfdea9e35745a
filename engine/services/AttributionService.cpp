/*
 * Turns attribution settings into text and implements the local service, which records a start and
 * keeps its configuration for later inspection. The toString functions supply the words that
 * start() puts in the record, so changing one changes the recorded arguments.
 */
#include "engine/services/AttributionService.h"

#include "engine/services/CallRecord.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

const char* toString(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* toString(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value outside the named levels, such as one cast from an integer.
    return "?";
}

AttributionService& AttributionService::shared() {
    return *detail::serviceSlot<AttributionService, LocalAttributionService>();
}

void AttributionService::setShared(std::unique_ptr<AttributionService> service) {
    detail::installService<AttributionService, LocalAttributionService>(std::move(service));
}

void LocalAttributionService::start(const AttributionConfig& config) {
    // Arguments are positional, with labels only on the two flags. A default configuration gives
    // its token, then "production", "info", "allowSuppressLogLevel=false" and
    // "sendInBackground=false".
    CallRecord::shared().add(
        "attribution", "start",
        {config.appToken, toString(config.environment), toString(config.logLevel),
         std::string("allowSuppressLogLevel=") + (config.allowSuppressLogLevel ? "true" : "false"),
         std::string("sendInBackground=") + (config.sendInBackground ? "true" : "false")});
    // A repeated start is recorded again and replaces the earlier configuration.
    config_ = config;
    started_ = true;
}

}  // namespace engine::services
