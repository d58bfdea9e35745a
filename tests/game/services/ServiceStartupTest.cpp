// Start-up of the outside services on their local implementations: the order in which they
// start and wait for each other, the first-open event once per install, the banner, the
// social SDK's activation, and the optional JSON-lines record of analytics events.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/headless/Driver.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/AnalyticsIntegration.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/ServiceStartup.h"
#include "game/state/Globals.h"
#include "tests/support/TempDir.h"

namespace game {
namespace {

namespace svc = engine::services;

// Plays whole starts of the app against local services and checks what they recorded. run() builds
// a new engine, loads an empty scene, adds the start-up object and steps three frames; sent() and
// indexOf() then read the shared CallRecord. Services a test wants to replace must be installed
// before run(), since start-up uses whatever is shared at that moment. The key-value store, the
// services and the ready flag live outside the engine, so a second start in the same test has to
// renew them itself.
class ServiceStartup : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.emplace("lexi-services");
        // The analytics record is later read from this folder; the 1 replaces a value already
        // present in the environment.
        setenv("LEXITORN_DATA_DIR", dir_->path().c_str(), 1);
        openStore();
        svc::resetServicesToLocal();
        svc::setAddressLaunching(false);
        svc::forgetDeviceId();
        // A static flag that survives both the engine and the test, so it would still be true from
        // an earlier start.
        AnalyticsIntegration::isReady = false;
        engine::Scenes::add("Empty", [] { return engine::createObject("Root"); });
    }
    void TearDown() override {
        // The folder is given up last, after the engine and the store that work on its files.
        driver_.reset();
        engine::KeyValueStore::setShared(nullptr);
        svc::resetServicesToLocal();
        unsetenv("LEXITORN_DATA_DIR");
        dir_.reset();
    }
    void openStore() {
        // The argument of the second call is evaluated before the shared store is replaced, so
        // without this line the file would be opened while the old store still held it.
        engine::KeyValueStore::setShared(nullptr);
        engine::KeyValueStore::setShared(
            engine::KeyValueStore::open(dir_->path() / "prefs.sqlite"));
    }
    // A run of the app: a fresh engine, the start-up object, a few frames.
    void run() {
        // Ends the old engine before the new one is built; the assignment alone would leave both
        // alive for a moment.
        driver_.reset();
        driver_ = std::make_unique<engine::headless::Driver>();
        // A failed assertion here leaves run() only; the calling test goes on.
        ASSERT_TRUE(driver_->loadScene("Empty"));
        addServiceStartup();
        driver_->step(3);
    }
    static std::vector<std::string> sent() {
        std::vector<std::string> names;
        for (const auto& c : svc::CallRecord::shared().callsTo("analytics"))
            if (c.operation == "sendEvent" && !c.arguments.empty()) names.push_back(c.arguments[0]);
        return names;
    }
    // Position of the first call to service.operation in the record, or -1.
    static int indexOf(std::string_view service, std::string_view operation) {
        const auto& calls = svc::CallRecord::shared().calls();
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].service == service && calls[i].operation == operation)
                return static_cast<int>(i);
        return -1;
    }
    const std::filesystem::path& dir() const { return dir_->path(); }

    std::unique_ptr<engine::headless::Driver> driver_;

  private:
    std::optional<test::TempDir> dir_;
};

TEST_F(ServiceStartup, FirstOpenIsSentOnceAcrossTwoStartsOnTheSameDataFolder) {
    run();
    EXPECT_TRUE(AnalyticsIntegration::isReady);
    // The whole list is compared, so the order counts and an additional event fails the test too.
    EXPECT_EQ(sent(), (std::vector<std::string>{"started", "CustomFirstOpen"}));
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("firstOpenSentTovra", 0), 1);

    // A second start: the store is read again from its file.
    svc::resetServicesToLocal();
    // A real restart would begin with this flag false; here the process stays the same, so it is
    // cleared by hand.
    AnalyticsIntegration::isReady = false;
    openStore();
    run();
    EXPECT_EQ(sent(), (std::vector<std::string>{"started"}));
}

TEST_F(ServiceStartup, NoConsentSendsNothingAndLeavesTheKeyAbsent) {
    // Both kinds of failure share one store, so the key has to stay absent through both runs.
    for (const auto result : {svc::ConsentResult::ConsentError, svc::ConsentResult::OtherError}) {
        auto analytics = std::make_unique<svc::LocalAnalyticsService>();
        analytics->setConsentResult(result);
        svc::AnalyticsService::setShared(std::move(analytics));
        // Installing a service does not stand in for a reset, so the calls of the run before are
        // dropped here.
        svc::CallRecord::shared().clear();
        run();
        EXPECT_FALSE(AnalyticsIntegration::isReady);
        EXPECT_TRUE(sent().empty());
        EXPECT_FALSE(engine::KeyValueStore::shared().hasKey("firstOpenSentTovra"));
    }
}

TEST_F(ServiceStartup, MediationIsSetUpInOrderAndAttributionWaitsForIt) {
    // Initialization stays pending until the test completes it, which opens the gap in which
    // attribution has to wait.
    auto mediation = std::make_unique<svc::LocalAdMediationService>(/*completesAtOnce=*/false);
    auto* m = mediation.get();
    svc::AdMediationService::setShared(std::move(mediation));
    run();
    const int key = indexOf("mediation", "setSdkKey");
    const int user = indexOf("mediation", "setUserId");
    const int verbose = indexOf("mediation", "setVerboseLogging");
    const int init = indexOf("mediation", "initialize");
    // indexOf() gives -1 for a missing call, and -1 would pass as smaller. With key at 0 or above,
    // the rising chain below also proves that the other three calls were made.
    ASSERT_GE(key, 0);
    EXPECT_LT(key, user);
    EXPECT_LT(user, verbose);
    EXPECT_LT(verbose, init);
    EXPECT_EQ(m->userId(), svc::deviceId());
    EXPECT_TRUE(m->verboseLogging());
    EXPECT_EQ(indexOf("attribution", "start"), -1) << "attribution never starts first";

    m->completeInitialization();
    // Attribution starts from a later frame, not from within the completion call.
    driver_->step();
    const int attribution = indexOf("attribution", "start");
    ASSERT_GT(attribution, init);
    const auto& args =
        svc::CallRecord::shared().calls()[static_cast<std::size_t>(attribution)].arguments;
    EXPECT_EQ(args.at(0), Settings::current().attributionTokenAndroid);
    EXPECT_EQ(args.at(4), "sendInBackground=true");

    EXPECT_EQ(svc::CallRecord::shared().callsTo("publisherAnalytics").at(0).arguments,
              (std::vector<std::string>{"in", "br", "tr"}));
}

TEST_F(ServiceStartup, BannerShowsAtOnceOrWhenTheAdsManagerIsReady) {
    // When the manager is ready before the start, the banner shows during run(). Otherwise
    // start-up leaves a listener, which shows the banner inside completeInitialization(), with no
    // further frame needed.
    for (const bool readyFirst : {true, false}) {
        auto ads = std::make_unique<svc::LocalAdsManager>();
        auto* a = ads.get();
        if (readyFirst) a->completeInitialization();
        svc::AdsManager::setShared(std::move(ads));
        run();
        EXPECT_EQ(a->bannerShown(), readyFirst);
        if (!readyFirst) {
            a->completeInitialization();
            EXPECT_TRUE(a->bannerShown());
            EXPECT_EQ(a->listenerCount(), 0u) << "unsubscribed after it fired";
        }
    }
}

TEST_F(ServiceStartup, StartUpObjectIsMadeOnceAndSurvivesSceneLoads) {
    run();
    engine::Object* first = driver_->engine().find(kServiceStartupName);
    ASSERT_NE(first, nullptr);
    // Asking a second time returns the existing object instead of making another.
    EXPECT_EQ(addServiceStartup(), first);
    ASSERT_TRUE(driver_->loadScene("Empty"));
    driver_->step();
    EXPECT_EQ(driver_->engine().find(kServiceStartupName), first);
}

TEST_F(ServiceStartup, SocialSdkActivationIsReportedAgainAfterAPause) {
    run();
    auto& sdk = dynamic_cast<svc::LocalSocialSdk&>(svc::SocialSdk::shared());
    EXPECT_EQ(sdk.activationCount(), 1);
    auto* fb = driver_->engine().find(kServiceStartupName)->getComponent<FBInit>();
    // Going into the pause reports nothing; coming back does, so the count runs 1, 1, 2.
    fb->onApplicationPause(true);
    EXPECT_EQ(sdk.activationCount(), 1);
    fb->onApplicationPause(false);
    EXPECT_EQ(sdk.activationCount(), 2);
}

TEST_F(ServiceStartup, AnalyticsRecordWritesOneJsonObjectPerEventWhenSwitchedOn) {
    Settings off;
    EXPECT_FALSE(installAnalyticsLog(off));
    Settings on;
    ASSERT_TRUE(on.set("analyticsLog", "true"));
    // Has to be in place before run(), or the two start-up events would be missing from the file.
    ASSERT_TRUE(installAnalyticsLog(on));
    run();
    svc::AnalyticsService::shared().sendEvent("JoinError",
                                              {{"firstGame", true}, {"n", std::int64_t{3}}});

    std::ifstream in(dir() / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    // Every line must be a complete JSON value by itself, as parse() throws on anything else. Two
    // start-up events and the one sent above make 3 lines.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "started");
    EXPECT_EQ(lines[1]["name"], "CustomFirstOpen");
    EXPECT_EQ(lines[2]["name"], "JoinError");
    EXPECT_EQ(lines[2]["params"]["firstGame"], true);
    EXPECT_EQ(lines[2]["params"]["n"], 3);
    // The record stands in front of the service: the events still reach it.
    EXPECT_EQ(sent().size(), 3u);
}

}  // namespace
}  // namespace game
