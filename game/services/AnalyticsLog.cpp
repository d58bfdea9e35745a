/*
 * Puts a recording layer in front of another analytics service. Events are written to a file and
 * then forwarded, while initialisation, consent checks and flushes go straight through to the
 * inner service. Once installed as the shared service, it is reached by code that asks for
 * AnalyticsService::shared(), with no change at the call sites.
 */
#include "game/services/AnalyticsLog.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/state/Settings.h"

namespace game {

namespace svc = engine::services;

// Append mode keeps the records of earlier runs. A failed open is only logged: the service still
// works and forwards events without recording them.
JsonLinesAnalyticsService::JsonLinesAnalyticsService(std::unique_ptr<svc::AnalyticsService> inner,
                                                     const std::filesystem::path& file)
    : inner_(std::move(inner)), out_(file, std::ios::app | std::ios::binary) {
    if (!out_) engine::log::error("Cannot open the analytics record " + file.string());
}

void JsonLinesAnalyticsService::initialize(std::function<void(bool ok)> onDone) {
    inner_->initialize(std::move(onDone));
}

void JsonLinesAnalyticsService::checkConsents(std::function<void(svc::ConsentResult)> onDone) {
    inner_->checkConsents(std::move(onDone));
}

void JsonLinesAnalyticsService::sendEvent(std::string_view name,
                                          const svc::EventParameters& parameters) {
    if (out_) {
        // Starting from an empty object makes an event without parameters record {} and not null:
        // "started" becomes {"name":"started","params":{}}.
        nlohmann::json params = nlohmann::json::object();
        for (const auto& parameter : parameters) {
            const std::string& key = parameter.first;
            // The visitor stores the value under its own type, so a number stays a JSON number and
            // is not turned into text.
            std::visit([&params, &key](const auto& v) { params[key] = v; }, parameter.second);
        }
        nlohmann::json line = {{"name", std::string(name)}, {"params", std::move(params)}};
        // Names and keys come from the game, but a value may hold any bytes: invalid UTF-8
        // is replaced rather than ending the run.
        out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushing per event hands each line to the system at once, so little is lost if the run
        // ends abruptly.
        out_.flush();
    }
    inner_->sendEvent(name, parameters);
}

void JsonLinesAnalyticsService::flush() {
    inner_->flush();
}

bool installAnalyticsLog(const Settings& settings) {
    // The match is exact: "True" or "1" leaves the record off.
    if (settings.analyticsLog != "true") return false;
    std::error_code ec;
    const auto dir = engine::KeyValueStore::dataDir();
    // With the error code this call does not throw; if the folder cannot be made, the failure
    // shows up when the constructor opens the file.
    std::filesystem::create_directories(dir, ec);
    auto service = std::make_unique<JsonLinesAnalyticsService>(
        std::make_unique<svc::LocalAnalyticsService>(), dir / "analytics.jsonl");
    svc::AnalyticsService::setShared(std::move(service));
    return true;
}

}  // namespace game
