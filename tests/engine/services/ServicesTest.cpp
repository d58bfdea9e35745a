#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace engine::services;
using Args = std::vector<std::string>;

namespace {

using test::readFile;
using test::TempDir;

// Gives each test fresh services and its own data folder. The state it resets is global to the
// process, so what one test leaves behind would otherwise show up in the next.
class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetServicesToLocal();
        // With launching off, an accepted address is only recorded, and no test starts a browser
        // by accident.
        setAddressLaunching(false);
        setOpenerProgram("xdg-open");
        setenv("LEXITORN_DATA_DIR", data_.path().c_str(), 1);
        // The id is remembered in memory, so it has to be dropped once the folder has changed, or
        // an id from another folder would be returned.
        forgetDeviceId();
    }
    void TearDown() override {
        // Runs before data_ is destroyed, so the variable does not go on naming a folder that is
        // about to vanish.
        unsetenv("LEXITORN_DATA_DIR");
        forgetDeviceId();
        setAddressLaunching(false);
        setOpenerProgram("xdg-open");
        resetServicesToLocal();
    }
    // Refers to the shared record itself and not to a copy, so later calls, a clear or a reset
    // change what it shows.
    const std::vector<ServiceCall>& calls() { return CallRecord::shared().calls(); }

    TempDir data_;
};

TEST_F(ServicesTest, CallRecordKeepsOrderAndStaysBounded) {
    // A record of its own, so the shared one does not affect the counts.
    CallRecord record;
    record.add("ads", "showBanner");
    record.add("analytics", "sendEvent", {"started"});
    record.add("ads", "showInterstitial");
    EXPECT_EQ(record.count("ads", "showBanner"), 1);
    EXPECT_TRUE(record.has("analytics", "sendEvent"));
    EXPECT_FALSE(record.has("analytics", "flush"));
    // Picks out one service's calls and keeps their order; the analytics call between them is left
    // out.
    EXPECT_EQ(record.callsTo("ads"), (std::vector<ServiceCall>{{"ads", "showBanner", {}},
                                                               {"ads", "showInterstitial", {}}}));
    // Ten more than the limit. The record has to drop old entries and not new ones, so the last
    // entry is the one numbered kMaxCalls + 9.
    for (std::size_t i = 0; i < CallRecord::kMaxCalls + 10; ++i) record.add("x", std::to_string(i));
    EXPECT_LE(record.calls().size(), CallRecord::kMaxCalls);
    EXPECT_EQ(record.calls().back().operation, std::to_string(CallRecord::kMaxCalls + 9));
}

TEST_F(ServicesTest, AdsManagerFiresInitialisedOnceAndRecordsAdverts) {
    // The cast reaches methods that only the local class has, such as completing the start by
    // hand.
    auto* ads = dynamic_cast<LocalAdsManager*>(&AdsManager::shared());
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->isInitialized());
    EXPECT_TRUE(ads->isBannerEnabled());

    int fired = 0;
    // Declared before the listener, which captures it by reference. It gets its value when
    // subscribeInitialized returns, well before the listener runs.
    int id = 0;
    id = ads->subscribeInitialized([&] {
        ++fired;
        // The listener removes itself while the event is being fired, which the event has to
        // survive.
        AdsManager::shared().unsubscribeInitialized(id);  // the banner script's way
        if (AdsManager::shared().isBannerEnabled()) AdsManager::shared().showBanner();
    });
    // The second completion must do nothing: no second firing, and no second "initialized" in the
    // record below.
    ads->completeInitialization();
    ads->completeInitialization();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ads->listenerCount(), 0u);
    EXPECT_TRUE(ads->bannerShown());
    AdsManager::shared().showInterstitial();
    EXPECT_EQ(ads->interstitialCount(), 1);
    // "initialized" is recorded before the listeners run, so what the listener does comes after
    // it.
    EXPECT_EQ(calls(), (std::vector<ServiceCall>{
                           {"ads", "subscribeInitialized", {std::to_string(id)}},
                           {"ads", "initialized", {}},
                           {"ads", "unsubscribeInitialized", {std::to_string(id)}},
                           {"ads", "showBanner", {}},
                           {"ads", "showInterstitial", {}},
                       }));
}

TEST_F(ServicesTest, EventListenersMayRemoveEachOtherWhileFiring) {
    ServiceEvent event;
    std::vector<int> order;
    int second = 0;
    // The first listener removes the second before its turn and adds a third. In the same firing
    // neither of these two may run.
    event.subscribe([&] {
        order.push_back(1);
        event.unsubscribe(second);
        event.subscribe([&] { order.push_back(3); });  // waits for the next firing
    });
    second = event.subscribe([&] { order.push_back(2); });
    event.fire();
    EXPECT_EQ(order, (std::vector<int>{1}));
    event.fire();
    // The second firing runs listener 1 again and then the 3 added the first time. The 3 added
    // just now waits in turn, and removing the second listener again has no effect.
    EXPECT_EQ(order, (std::vector<int>{1, 1, 3}));
}

TEST_F(ServicesTest, PurchaseServiceKnowsItsProductsAndNeverGrantsForNothing) {
    auto* store = dynamic_cast<LocalPurchaseService*>(&PurchaseService::shared());
    ASSERT_NE(store, nullptr);
    // A price may be set before the product is registered, but it is not shown until initialize
    // has named the product.
    store->setPrice("100coin", "€0,99");
    EXPECT_EQ(store->localizedPrice("100coin"), "");  // not registered yet
    bool ready = false;
    // The local store calls back before initialize returns, so ready can be checked on the next
    // line.
    store->initialize({"100coin", "500coin", "1000coin", "5000coin"}, [&](bool ok) { ready = ok; });
    EXPECT_TRUE(ready);
    EXPECT_EQ(store->localizedPrice("100coin"), "€0,99");
    // Registered but without a price: the answer is an empty string.
    EXPECT_EQ(store->localizedPrice("500coin"), "");

    std::vector<PurchaseOutcome> outcomes;
    auto record = [&](PurchaseOutcome o) { outcomes.push_back(o); };
    // Without a configured outcome the local store answers Unavailable, and an unknown product
    // gets Failed. Only after setOutcome does a purchase succeed.
    store->purchase("500coin", record);
    store->purchase("9999coin", record);
    store->setOutcome(PurchaseOutcome::Purchased);
    store->purchase("500coin", record);
    EXPECT_EQ(outcomes,
              (std::vector<PurchaseOutcome>{PurchaseOutcome::Unavailable, PurchaseOutcome::Failed,
                                            PurchaseOutcome::Purchased}));
    // The first purchases entry is initialize, although setPrice and localizedPrice were called
    // earlier: those two leave no record.
    EXPECT_EQ(
        CallRecord::shared().callsTo("purchases").front(),
        (ServiceCall{"purchases", "initialize", {"100coin", "500coin", "1000coin", "5000coin"}}));
    EXPECT_EQ(CallRecord::shared().callsTo("purchases").back(),
              (ServiceCall{"purchases", "purchase", {"500coin", "Purchased"}}));
}

TEST_F(ServicesTest, AnalyticsRecordsEventsWithParametersAndConfiguredConsent) {
    auto* analytics = dynamic_cast<LocalAnalyticsService*>(&AnalyticsService::shared());
    ASSERT_NE(analytics, nullptr);
    // Starts empty, so the check below also proves that the callback ran.
    std::optional<ConsentResult> consent;
    analytics->initialize([](bool ok) { EXPECT_TRUE(ok); });
    analytics->checkConsents([&](ConsentResult r) { consent = r; });
    EXPECT_EQ(consent, ConsentResult::Granted);
    analytics->sendEvent("started");
    analytics->flush();
    // Parameters are recorded as name=value after the event's name, in the order given, whatever
    // their type.
    analytics->sendEvent(
        "JoinError",
        {{"firstGame", true}, {"count", std::int64_t{3}}, {"who", std::string("x y")}});
    // The flush between the two events is not an event and does not appear in this list.
    EXPECT_EQ(analytics->sentEvents(), (std::vector<std::string>{"started", "JoinError"}));
    EXPECT_EQ(calls().back(), (ServiceCall{"analytics",
                                           "sendEvent",
                                           {"JoinError", "firstGame=true", "count=3", "who=x y"}}));

    // The configured answer replaces the default Granted from the next check on.
    analytics->setConsentResult(ConsentResult::ConsentError);
    analytics->checkConsents([&](ConsentResult r) { consent = r; });
    EXPECT_EQ(consent, ConsentResult::ConsentError);
}

TEST_F(ServicesTest, MediationStartCanBeHeldBackAndFiresItsEvent) {
    // With false, initialize does not complete by itself, so the test decides when the start ends.
    // The reference below is taken after the swap, since the swap replaces the earlier service.
    AdMediationService::setShared(std::make_unique<LocalAdMediationService>(false));
    auto& mediation = AdMediationService::shared();
    auto* local = dynamic_cast<LocalAdMediationService*>(&mediation);
    ASSERT_NE(local, nullptr);
    bool attributionStarted = false;
    // Attribution starts inside the listener, so it cannot start before mediation is ready.
    mediation.subscribeInitialized([&] {
        AttributionService::shared().start({"token-123", AttributionEnvironment::Production, true,
                                            AttributionLogLevel::Info, true});
        attributionStarted = true;
    });
    // Completion counts only after initialize has been called. This early one changes nothing and
    // leaves no record.
    local->completeInitialization();  // before initialize(): nothing
    EXPECT_FALSE(mediation.isInitialized());
    mediation.setSdkKey("KEY_abc");
    mediation.setUserId("device-1");
    mediation.setVerboseLogging(true);
    mediation.initialize();
    EXPECT_FALSE(attributionStarted);
    local->completeInitialization();
    EXPECT_TRUE(mediation.isInitialized());
    EXPECT_TRUE(attributionStarted);
    EXPECT_TRUE(AttributionService::shared().isStarted());

    // Joined as service.operation to compare the order across services without the arguments.
    std::vector<std::string> ops;
    for (const auto& c : calls()) ops.push_back(c.service + "." + c.operation);
    EXPECT_EQ(ops, (std::vector<std::string>{"mediation.subscribeInitialized",
                                             "mediation.setSdkKey", "mediation.setUserId",
                                             "mediation.setVerboseLogging", "mediation.initialize",
                                             "mediation.initialized", "attribution.start"}));
    // The environment and log level are recorded as lower-case words, and the two flags by name.
    EXPECT_EQ(calls().back().arguments,
              (Args{"token-123", "production", "info", "allowSuppressLogLevel=true",
                    "sendInBackground=true"}));
}

TEST_F(ServicesTest, PublisherSocialReviewAndShareRecordTheirCalls) {
    auto& publisher = PublisherAnalyticsService::shared();
    publisher.setCountryWhitelist({"in", "br", "tr"});
    publisher.gameStarted();
    // The two empty values are the score and the reward, which the record shows as "none".
    publisher.levelStarted({7, 1, std::nullopt, std::nullopt, "Level", "Level"});
    publisher.levelCompleted({7, 1, std::nullopt, std::nullopt, "Level", "Level"});
    // Here the score is given as 120. Only levelCompleted records a reward, so the fourth value
    // does not show for the other two calls.
    publisher.levelFailed({8, 1, 120, std::nullopt, "Level", "Level"});

    int initialised = 0;
    // The local kit calls back before initialize returns, and just once.
    SocialSdk::shared().initialize([&] { ++initialised; });
    SocialSdk::shared().activateApp();
    EXPECT_TRUE(SocialSdk::shared().isInitialized());
    EXPECT_EQ(initialised, 1);

    ShareFacility::shared().shareText("Join Lexitorn Contest", "market://details?id=x",
                                      "Share Via");

    EXPECT_EQ(
        calls(),
        (std::vector<ServiceCall>{
            {"publisherAnalytics", "setCountryWhitelist", {"in", "br", "tr"}},
            {"publisherAnalytics", "gameStarted", {}},
            {"publisherAnalytics",
             "levelStarted",
             {"level=7", "attempt=1", "score=none", "missionType=Level", "missionName=Level"}},
            {"publisherAnalytics",
             "levelCompleted",
             {"level=7", "attempt=1", "score=none", "reward=none", "missionType=Level",
              "missionName=Level"}},
            {"publisherAnalytics",
             "levelFailed",
             {"level=8", "attempt=1", "score=120", "missionType=Level", "missionName=Level"}},
            {"social", "initialize", {}},
            {"social", "activateApp", {}},
            {"share", "shareText", {"Join Lexitorn Contest", "market://details?id=x", "Share Via"}},
        }));
}

TEST_F(ServicesTest, ReviewTicketsAreSingleUseAndFailuresLeaveNoTicket) {
    auto* review = dynamic_cast<LocalInAppReviewService*>(&InAppReviewService::shared());
    ASSERT_NE(review, nullptr);
    std::optional<ReviewTicket> ticket;
    review->requestReviewFlow([&](std::optional<ReviewTicket> t) { ticket = t; });
    // Asserted because the ticket is dereferenced below.
    ASSERT_TRUE(ticket);
    EXPECT_EQ(review->openTickets(), 1u);
    std::vector<bool> launches;
    // The first launch uses the ticket up. The second, with the same ticket, and the one with an
    // unknown number must still call back, with false, so that no caller is left waiting.
    review->launchReviewFlow(*ticket, [&](bool ok) { launches.push_back(ok); });
    review->launchReviewFlow(*ticket, [&](bool ok) { launches.push_back(ok); });
    review->launchReviewFlow(ReviewTicket{999}, [&](bool ok) { launches.push_back(ok); });
    EXPECT_EQ(launches, (std::vector<bool>{true, false, false}));

    review->setRequestFails(true);
    // A failed request also calls back, with no ticket; that empties the variable still holding
    // the old one.
    review->requestReviewFlow([&](std::optional<ReviewTicket> t) { ticket = t; });
    EXPECT_FALSE(ticket);
    EXPECT_EQ(review->openTickets(), 0u);

    review->setRequestFails(false);
    // A launch that fails spends its ticket too, so none stays open afterwards.
    review->setLaunchFails(true);
    review->requestReviewFlow([&](std::optional<ReviewTicket> t) { ticket = t; });
    review->launchReviewFlow(*ticket, [&](bool ok) { launches.push_back(ok); });
    EXPECT_FALSE(launches.back());
    EXPECT_EQ(review->openTickets(), 0u);
}

TEST_F(ServicesTest, ServiceKeysNeverReachTheLog) {
    engine::LogCapture log;
    AdMediationService::shared().setSdkKey("SECRET_sdk_key_123");
    // The device id counts as private here as well, so the loop below looks for it next to the
    // marked keys.
    AdMediationService::shared().setUserId(deviceId());
    AdMediationService::shared().initialize();
    AttributionService::shared().start({"SECRET_app_token"});
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(deviceId()), std::string::npos) << line.text;
    }
}

TEST_F(ServicesTest, OpenAddressAcceptsOnlyTheGamesSchemes) {
    // Accepted are http, https, market and mailto, in either case. Refused are other schemes, web
    // addresses without // or a host, an empty mailto, text that starts like an option, and
    // addresses with control characters such as a line break or an escape.
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"https://example.org/page?q=1", true},
        {"HTTP://example.org", true},
        {"market://details?id=com.example.game", true},
        {"mailto:support@example.org?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"itms-apps://apps.apple.com/app/id1", false},
        {"ftp://example.org", false},
        {"https:example.org", false},
        {"https:///path-without-host", false},
        {"mailto:", false},
        {"--help", false},
        {"example.org", false},
        {"", false},
        {"https://example.org/\nsecond-line", false},
        {"https://example.org/\x1b[31m", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A new capture and a cleared record for each address, so that the counts below belong to
        // it alone.
        engine::LogCapture log;
        CallRecord::shared().clear();
        // Launching is off, yet an accepted address returns true: the result tells whether the
        // address was let through, not whether a program was started.
        EXPECT_EQ(openAddress(c.address), c.accepted);
        EXPECT_EQ(log.errorCount(), c.accepted ? 0 : 1);
        ASSERT_EQ(calls().size(), 1u);
        // A refused address is recorded as well, exactly as it was given.
        EXPECT_EQ(calls()[0], (ServiceCall{"platform",
                                           "openAddress",
                                           {c.address, c.accepted ? "not launched" : "refused"}}));
    }
    engine::LogCapture log;
    // The start is a valid address, so it is the length, over 9000 characters, that gets it
    // refused.
    EXPECT_FALSE(openAddress(std::string("https://example.org/") + std::string(9000, 'a')));
    EXPECT_TRUE(log.has("Refused to open a malformed https address"));
}

TEST_F(ServicesTest, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    TempDir dir;
    const fs::path script = dir.path() / "opener.sh";
    const fs::path out = dir.path() / "argv";
    // This file appears only if a shell carries out the commands hidden in the address.
    const fs::path marker = dir.path() / "injected";
    {
        // The script writes each argument followed by a zero byte, which shows where one ends. It
        // writes to a temporary name and renames it, so the waiting test does not find a
        // half-written file. The block closes the script before it is run.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$LEXI_TEST_OPENER_OUT.tmp\"\n"
             "mv \"$LEXI_TEST_OPENER_OUT.tmp\" \"$LEXI_TEST_OPENER_OUT\"\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    // The opener inherits the environment, which is how the script learns where to write.
    setenv("LEXI_TEST_OPENER_OUT", out.c_str(), 1);
    setOpenerProgram(script.string());
    setAddressLaunching(true);

    // Holds a space, separators, quotes, backticks and a command substitution. Passed through a
    // shell, it would be split or would create the marker.
    const std::string address = "https://example.org/a b;touch " + marker.string() + "&$(touch " +
                                marker.string() + ")'\"`id`";
    engine::LogCapture log;
    ASSERT_TRUE(openAddress(address));
    EXPECT_EQ(log.errorCount(), 0);
    // The opener runs detached; wait (bounded) for it to write what it got.
    for (int i = 0; i < 1000 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above lasts at most 1000 * 10 ms, about ten seconds, before this fails.
    ASSERT_TRUE(fs::exists(out));
    // One zero byte at the very end means the address came as a single argument, unchanged.
    EXPECT_EQ(readFile(out), address + std::string(1, '\0'));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(calls().back(), (ServiceCall{"platform", "openAddress", {address, "opened"}}));

    // The setting switches launching off without touching the rest.
    fs::remove(out);
    // The variable wins over setAddressLaunching(true). The address is still accepted, so the call
    // returns true but records "not launched".
    setenv("LEXITORN_NO_OPEN", "1", 1);
    EXPECT_TRUE(openAddress("https://example.org"));
    unsetenv("LEXITORN_NO_OPEN");
    EXPECT_EQ(calls().back().arguments.back(), "not launched");

    // A missing opener: one error line, not handed on.
    setOpenerProgram((dir.path() / "no-such-opener").string());
    // The address itself is fine; false here means that the program could not be started.
    EXPECT_FALSE(openAddress("https://example.org"));
    EXPECT_TRUE(log.contains("Cannot open the address"));
    unsetenv("LEXI_TEST_OPENER_OUT");
}

TEST_F(ServicesTest, QuitSetsAFlagTheLoopReads) {
    EXPECT_FALSE(quitRequested());
    // Only raises the flag and records the call; the process goes on, and ending it is left to the
    // loop.
    quit();
    EXPECT_TRUE(quitRequested());
    EXPECT_TRUE(CallRecord::shared().has("platform", "quit"));
    resetQuit();
    EXPECT_FALSE(quitRequested());
}

TEST_F(ServicesTest, DeviceIdIsCreatedOncePrivatelyAndStaysStable) {
    // 32 lower-case hex digits, which is 128 bits.
    const std::string id = deviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    const fs::path file = data_.path() / "device-id";
    EXPECT_EQ(readFile(file), id + "\n");
    // The word struct is needed because a function named stat exists too.
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask keeps the permission bits only; 0600 lets just the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Drops the copy in memory but not the file, so the next call has to read the id back from
    // disk.
    forgetDeviceId();  // as a new run of the app
    EXPECT_EQ(deviceId(), id);
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(data_.path())) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"device-id"});  // no temporary files left behind
}

TEST_F(ServicesTest, UnreadableDeviceIdFileIsReplaced) {
    const fs::path file = data_.path() / "device-id";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // deviceId reads it.
    std::ofstream(file) << "not an id";
    engine::LogCapture log;
    const std::string id = deviceId();
    // The bad file is reported once and then overwritten with a new id, which later runs keep.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(readFile(file), id + "\n");
    forgetDeviceId();
    EXPECT_EQ(deviceId(), id);
}

TEST_F(ServicesTest, ResetInstallsFreshLocalServices) {
    // Puts the shared state away from its defaults in several ways, with another manager, a
    // completed start and a quit request, so that the reset has something to undo.
    AdsManager::setShared(std::make_unique<LocalAdsManager>(false));
    // A cast to a reference throws when the type does not match, so no null check is needed.
    dynamic_cast<LocalAdsManager&>(AdsManager::shared()).completeInitialization();
    quit();
    resetServicesToLocal();
    EXPECT_FALSE(AdsManager::shared().isInitialized());
    EXPECT_TRUE(AdsManager::shared().isBannerEnabled());
    // The quit above was recorded, so an empty record shows that the reset clears it too.
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(quitRequested());
}

}  // namespace
