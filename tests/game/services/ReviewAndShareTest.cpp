// The in-app review flow, the store page and the share sheet, on the recording platform
// services of the headless engine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/headless/Driver.h"
#include "engine/services/CallRecord.h"
#include "engine/services/InAppReviewService.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "game/services/CustomReviewMgr.h"
#include "game/services/NativeShareController.h"
#include "game/services/ResultShare.h"
#include "game/services/ShareAndRate.h"
#include "game/services/rateDialogController.h"
#include "game/services/shareController.h"
#include "game/state/Globals.h"

namespace game::testing {
namespace {

using engine::services::CallRecord;

// Gives a test fresh globals, the local services and its own headless engine. A test acts on a
// script, runs frames with `d().step()` and then reads what reached the services from the shared
// CallRecord.
class ReviewAndShare : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals.resetForTests();
        engine::services::resetServicesToLocal();
        engine::services::setAddressLaunching(false);
        Globals.gameURLAndroid = "com.example.lexitorn";
        driver_ = std::make_unique<engine::headless::Driver>();
    }
    void TearDown() override {
        // The engine goes before the globals are reset, so whatever is torn down with it still
        // sees the values of the test.
        driver_.reset();
        Globals.resetForTests();
    }
    engine::headless::Driver& d() { return *driver_; }
    engine::Engine& eng() { return driver_->engine(); }

    // Use it while the local service is installed: the cast yields null for another one, such as
    // the LaterReview below.
    engine::services::LocalInAppReviewService& review() {
        auto* local = dynamic_cast<engine::services::LocalInAppReviewService*>(
            &engine::services::InAppReviewService::shared());
        EXPECT_TRUE(local);
        return *local;
    }
    // The addresses opened so far, oldest first; other platform calls are left out. The list grows
    // until the record is cleared, so sizes in the tests are running totals.
    static std::vector<std::string> opened() {
        std::vector<std::string> out;
        for (const auto& c : CallRecord::shared().callsTo("platform"))
            if (c.operation == "openAddress") out.push_back(c.arguments.at(0));
        return out;
    }
    static std::vector<engine::services::ServiceCall> shares() {
        return CallRecord::shared().callsTo("share");
    }
    // Makes a new object for the script. The engine owns both, so the pointer is good until the
    // object is destroyed or the driver goes.
    template <class T>
    T* attach(const char* name) {
        return eng().createObject(name)->addComponent<T>();
    }

    std::unique_ptr<engine::headless::Driver> driver_;
};

TEST_F(ReviewAndShare, TheReviewFlowRunsItsTwoStepsAndLogsEachFailure) {
    struct Case {
        const char* name;
        bool requestFails, launchFails;
        // Expected calls of the second step: 0 without a ticket, since there is nothing to launch
        // with, but 1 when the launch itself fails, because the call was made.
        int launches;
        const char* error;  // null: none
    };
    const Case cases[] = {
        {"both steps succeed", false, false, 1, nullptr},
        {"no ticket", true, false, 0, "Error in Review 1"},
        {"the flow fails", false, true, 1, "Error in Review 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are per case: the single expected request would be 2 in the second case
        // if the first one's calls were still on record.
        engine::services::resetServicesToLocal();
        review().setRequestFails(c.requestFails);
        review().setLaunchFails(c.launchFails);
        auto* mgr = attach<CustomReviewMgr>("review");
        engine::LogCapture log;
        mgr->AskForGooglePlayReview();
        d().step(3);
        EXPECT_TRUE(log.has("Requesting Review"));
        EXPECT_EQ(CallRecord::shared().count("review", "requestReviewFlow"), 1);
        EXPECT_EQ(CallRecord::shared().count("review", "launchReviewFlow"), c.launches);
        // One error and not two: a failed request ends the flow, so "Error in Review 2" does not
        // follow "Error in Review 1".
        EXPECT_EQ(log.errorCount(), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log.has(c.error));
        }
        // No ticket is left behind, neither in the script nor at the service.
        EXPECT_FALSE(mgr->_playReviewInfo);
        EXPECT_EQ(review().openTickets(), 0u);
        // The script is removed and a frame run, so the next case does not start beside the old
        // one.
        eng().destroy(&mgr->object());
        d().step();
    }
}

// A review service that answers when the test says so, as a store app does frames later.
class LaterReview : public engine::services::InAppReviewService {
  public:
    // Both callbacks are empty until the service is called, so testing them for a value tells how
    // far the flow has come.
    std::function<void(std::optional<engine::services::ReviewTicket>)> requested;
    std::function<void(bool)> launched;
    void requestReviewFlow(
        std::function<void(std::optional<engine::services::ReviewTicket>)> onDone) override {
        requested = std::move(onDone);
    }
    void launchReviewFlow(const engine::services::ReviewTicket&,
                          std::function<void(bool)> onDone) override {
        launched = std::move(onDone);
    }
};

TEST_F(ReviewAndShare, TheReviewFlowWaitsForLateAnswersAndSurvivesItsOwnersEnd) {
    auto service = std::make_unique<LaterReview>();
    // Ownership passes to `setShared`, so this plain pointer is how the test still reaches the
    // service. It holds until the reset on the last line.
    LaterReview* later = service.get();
    engine::services::InAppReviewService::setShared(std::move(service));

    auto* mgr = attach<CustomReviewMgr>("review");
    mgr->AskForGooglePlayReview();
    d().step(3);
    ASSERT_TRUE(later->requested);
    // Three frames have passed without an answer, and the second step has still not begun.
    EXPECT_FALSE(later->launched);
    later->requested(engine::services::ReviewTicket{7});
    d().step(2);
    ASSERT_TRUE(later->launched);
    ASSERT_TRUE(mgr->_playReviewInfo);
    // The script holds the very ticket the service gave, id 7, while the launch is unanswered; the
    // answer then makes it let go.
    EXPECT_EQ(mgr->_playReviewInfo->id, 7u);
    engine::LogCapture log;
    later->launched(true);
    d().step(2);
    EXPECT_FALSE(mgr->_playReviewInfo);
    EXPECT_EQ(log.errorCount(), 0);

    // The owner goes while the service still holds the callback: a late answer does nothing.
    later->requested = nullptr;
    // `requested` was emptied above, so the check that follows proves a new request and not the
    // callback left from the first. No frame runs in between: the request goes out within the call
    // itself.
    mgr->AskForGooglePlayReview();
    ASSERT_TRUE(later->requested);
    eng().destroy(&mgr->object());
    d().step();
    // The callback outlives its script here. Calling it must neither touch the destroyed object
    // nor log an error.
    later->requested(engine::services::ReviewTicket{8});
    d().step(2);
    EXPECT_EQ(log.errorCount(), 0);
    // Puts the local service back in place of LaterReview; `later` must not be used after this.
    engine::services::resetServicesToLocal();
}

// The two `RateUs` differ: the one in ShareAndRate looks at the platform, the one in the rate
// dialog opens the page on both.
TEST_F(ReviewAndShare, TheStorePageOpensOnAndroidOnlyExceptFromTheRateDialog) {
    const std::string page = "market://details?id=com.example.lexitorn";
    EXPECT_EQ(storePageAddress(), page);
    auto* share = attach<ShareAndRate>("shareAndReviewObj");
    auto* rate = attach<rateDialogController>("rate");
    for (auto platform : {Globals::PLATFORMS::ANDROID, Globals::PLATFORMS::IOS}) {
        const bool android = platform == Globals::PLATFORMS::ANDROID;
        SCOPED_TRACE(android ? "Android" : "iOS");
        // Starts the count again for this platform: Android goes from 1 to 2 opened pages, iOS
        // from 0 to 1.
        CallRecord::shared().clear();
        Globals.platform = platform;
        engine::LogCapture log;
        share->RateUs();
        EXPECT_EQ(opened(), android ? std::vector<std::string>{page} : std::vector<std::string>{});
        rate->RateUs();
        EXPECT_EQ(opened().size(), android ? 2u : 1u);
        EXPECT_EQ(opened().back(), page);
        // Two lines on iOS as well: ShareAndRate logs the address even where it does not open it.
        EXPECT_EQ(log.count("Open Rate url "), 2);
    }
}

TEST_F(ReviewAndShare, TheInvitationIsSharedAtTheEndOfTheFrame) {
    auto* share = attach<ShareAndRate>("shareAndReviewObj");
    EXPECT_EQ(share->subject, "Join Lexitorn Contest");
    // The body starts empty and is shared that way on iOS; on Android the click puts the store
    // address in it.
    EXPECT_EQ(share->body, "");

    Globals.platform = Globals::PLATFORMS::IOS;
    share->OnAndroidTextSharingClick();
    EXPECT_TRUE(shares().empty());  // not before the end of the frame
    d().step();
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(shares()[0].arguments,
              (std::vector<std::string>{"Join Lexitorn Contest", "", "Share Via"}));

    Globals.platform = Globals::PLATFORMS::ANDROID;
    share->OnAndroidTextSharingClick();
    d().step();
    // The record was not cleared, so the Android share is the second entry, index 1.
    ASSERT_EQ(shares().size(), 2u);
    EXPECT_EQ(shares()[1].arguments,
              (std::vector<std::string>{"Join Lexitorn Contest",
                                        "market://details?id=com.example.lexitorn", "Share Via"}));
}

TEST_F(ReviewAndShare, TheShareControllerOpensItsDialogAndReachesShareAndRate) {
    engine::Template::add("TestRateDialog", [] { return engine::createObject("RateDialog"); });
    engine::Object* canvas = eng().createObject("Canvas");
    canvas->setTag("canvas");
    // A child that is there first, so that being last in the canvas says something about where the
    // dialog was put.
    eng().createObject("Other", canvas);
    // The controller is not handed this script; it has to find it in the scene by itself.
    attach<ShareAndRate>("shareAndReviewObj");
    Globals.platform = Globals::PLATFORMS::ANDROID;

    engine::Object* buttons = eng().createObject("ShareButtons");
    auto* controller = buttons->addComponent<shareController>();
    // Must be set before the first frame, because the dialog is opened during that step.
    controller->dialogTemplate = engine::Template::named("TestRateDialog");
    engine::LogCapture log;
    d().step();
    EXPECT_TRUE(log.has("Openeing rate dialog"));
    engine::Object* dialog = eng().find("RateDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), canvas);
    EXPECT_EQ(canvas->children().back().get(), dialog);  // drawn on top

    // Button 1 is logged and opens nothing. Button 0 opens the store page, and so does `onClick`,
    // which brings the running total from 1 to 2.
    controller->onDialogButtonClick(1);
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(log.has("Dialog button id 1 is clicked"));
    controller->onDialogButtonClick(0);
    EXPECT_EQ(opened().size(), 1u);
    controller->onClick();
    EXPECT_EQ(opened().size(), 2u);
    controller->onShareClick();
    // The share waits for the end of the frame, so the record is read after a step.
    d().step();
    EXPECT_EQ(shares().size(), 1u);
}

TEST_F(ReviewAndShare, NativeShareHandsOverHeaderAndText) {
    auto* native = attach<NativeShareController>("native");
    engine::LogCapture log;
    // The routine runs up to its first wait as soon as it is started, which is why the first line
    // is logged before a frame has run and the closing one after it.
    native->startRoutine(native->Share("Header", "Come and play"));
    EXPECT_TRUE(log.has("Share Clicked"));
    EXPECT_FALSE(log.has("Share Clicked end"));
    d().step();
    EXPECT_TRUE(log.has("Share Clicked end"));
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(shares()[0].arguments[0], "Header");
    EXPECT_EQ(shares()[0].arguments[1], "Come and play");
}

// Parts without a value are left out of the text: rank 0 and an empty word vanish with their
// commas. The unit follows the number: "1 point", but "0 points".
TEST(ResultShareText, SaysTheModeScoreRankLongestWordAndTheGamesName) {
    struct Case {
        ResultShare result;
        const char* text;
    };
    const Case cases[] = {
        {{"contest", 120, 3, "RENEWAL"},
         "I scored 120 points in a Lexitorn contest game, rank 3, longest word RENEWAL. Play "
         "Lexitorn!"},
        {{"classic", 1, 0, ""}, "I scored 1 point in a Lexitorn classic game. Play Lexitorn!"},
        {{"classic", 0, 12, ""},
         "I scored 0 points in a Lexitorn classic game, rank 12. Play Lexitorn!"},
    };
    for (const Case& c : cases) EXPECT_EQ(resultShareText(c.result), c.text);
    // The longest word: the first of the longest, by letters (not bytes).
    EXPECT_EQ(longestOf({"ab", "çöğ", "abc", "xyz"}), "çöğ");
    // No words give an empty string, the value that leaves the longest word out of the text.
    EXPECT_EQ(longestOf({}), "");

    // This test has no fixture, so it clears the shared record itself; a share from an earlier
    // test would otherwise satisfy the check.
    engine::services::CallRecord::shared().clear();
    shareResult(cases[0].result);
    EXPECT_TRUE(engine::services::CallRecord::shared().has("share", "shareText"));
}

}  // namespace
}  // namespace game::testing
