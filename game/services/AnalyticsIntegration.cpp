/*
 * Brings up analytics in a chain: awake claims the single instance, start initialises the service,
 * and its answer leads to the consent check, whose grant sets isReady and sends the first event.
 * The service's answers arrive through callbacks that hold a reference to the component and give
 * up once it is gone. Sending without parameters also looks after the one-time first-open event,
 * using a mark in the key-value store.
 */
#include "game/services/AnalyticsIntegration.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/storage/KeyValueStore.h"

namespace game {
namespace {

constexpr const char* kFirstOpenKey = "firstOpenSentTovra";

engine::services::AnalyticsService& service() {
    return engine::services::AnalyticsService::shared();
}

}  // namespace

void AnalyticsIntegration::awake() {
    // One wrapper per run: a second copy (the first scene loaded again) removes itself.
    if (instance_ && instance_ != this) {
        // The flag is set before the destroy call so that start, should it still run, does nothing
        // and onDestroy leaves the surviving wrapper registered.
        duplicate_ = true;
        engine().destroy(&object());
        return;
    }
    instance_ = this;
}

void AnalyticsIntegration::onDestroy() {
    if (!duplicate_ && instance_ == this) instance_ = nullptr;
}

void AnalyticsIntegration::start() {
    if (duplicate_) return;
    object().dontDestroyOnLoad();
    // The callbacks hold this reference instead of a raw pointer, because the component may be
    // destroyed before an answer comes.
    auto self = refAs<AnalyticsIntegration>();
    service().initialize([self](bool ok) {
        if (!self.get()) return;
        if (!ok) {
            engine::log::error("Analytics: the service could not be initialised");
            return;
        }
        service().checkConsents([self](engine::services::ConsentResult result) {
            auto* s = self.get();
            if (!s) return;
            switch (result) {
                case engine::services::ConsentResult::Granted:
                    // isReady goes up before the event is sent, and it is static, so it outlives
                    // this component.
                    isReady = true;
                    s->SendEvent("started");
                    break;
                case engine::services::ConsentResult::ConsentError:
                    break;  // no consent: nothing is ever sent
                case engine::services::ConsentResult::OtherError:
                    engine::log::error("Analytics: the consent check failed");
                    break;
            }
        });
    });
}

void AnalyticsIntegration::SendEvent(std::string_view name) {
    engine::log::info("Analytics: Sending event " + std::string(name));
    service().sendEvent(name);
    service().flush();
    auto& store = engine::KeyValueStore::shared();
    // A missing key reads as 0, meaning not sent yet. After the event the stored 1 is saved at
    // once, so a later run skips this block.
    if (store.getInt(kFirstOpenKey, 0) == 0) {
        engine::log::info("Analytics: Sending Event CustomFirstOpen");
        service().sendEvent("CustomFirstOpen");
        service().flush();
        store.setInt(kFirstOpenKey, 1);
        store.save();
    }
}

void AnalyticsIntegration::SendEvent(std::string_view name,
                                     const engine::services::EventParameters& parameters) {
    service().sendEvent(name, parameters);
    service().flush();
}

}  // namespace game
