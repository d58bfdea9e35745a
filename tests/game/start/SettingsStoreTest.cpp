// The settings screen's nickname change against a scripted server, its back key, and the
// store screen's price labels.
#include <memory>

#include "engine/services/PurchaseService.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "game/services/CoinStore.h"
#include "game/start/buySceneScript2020.h"
#include "game/start/settingsSceneScript2020.h"
#include "game/widgets/inputDialogController.h"
#include "tests/game/start/StartFixture.h"

namespace game::testing {
namespace {

class SettingsAndStore : public StartTest {
  protected:
    // A failed ASSERT leaves this helper but not the test that called it, so the steps after the
    // call still run.
    void settings() {
        ASSERT_TRUE(d().loadScene("Settings2020"));
        d().step();
        ASSERT_EQ(eng().sceneName(), "Settings2020");
    }
    settingsSceneScript2020* script() { return eng().findComponent<settingsSceneScript2020>(); }
    // Opens the nickname dialog, types `name` and closes it with button `id`.
    void enterName(const std::string& name, int id) {
        tapOn(eng().find("ChangeNameButton"));
        d().step(2);
        engine::Object* window = eng().find("InputDialog")->findChild("DialogWindow");
        auto* dialog = window->getComponent<inputDialogController>();
        auto* field = dialog->inp.get();
        ASSERT_NE(field, nullptr);
        field->setText(name);
        // The controller is called directly instead of tapping, so a case can choose the button
        // id.
        dialog->buttonClicked(id);
        d().advance(0.6);
    }
};

// The length of the entered name decides whether a request is sent: "Abc" goes out, "Ab" does not.
// What is shown afterwards comes from the answer, so "ana" becomes "Ana_7", and an answer without
// a usable name keeps the old one.
TEST_F(SettingsAndStore, ANameOfThreeOrMoreCharactersIsSentAndTheAnsweredNameShown) {
    struct Case {
        const char* name;
        std::string entered;
        // Both ids send a name that is long enough, so the button is not what holds "Ab" back.
        int button;
        std::string answerBody;
        bool sent;
        std::string shown;  // the nickname afterwards
    };
    const Case cases[] = {
        {"3 characters, button 1", "Abc", 1, R"({"playername":"Abc"})", true, "Abc"},
        {"the server's own spelling", "ana", 0, R"({"playername":"Ana_7"})", true, "Ana_7"},
        {"2 characters, button 1", "Ab", 1, R"({"playername":"Ab"})", false, "Old Name"},
        {"an answer without a name", "Bert", 0, R"({})", true, "Old Name"},
        {"an answer that is not a record", "Bert", 0, "[]", true, "Old Name"},
        {"an empty answer", "Bert", 0, "", true, "Old Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Globals.playername = "Old Name";
        Globals.id = "player-7";
        Globals.playerFBId = "notdefined";
        // The stored name is put back along with the global one. The second case leaves "Ana_7" in
        // the store, and the third expects "Old Name" there.
        engine::KeyValueStore::shared().setString("playername", "Old Name");
        answer("/update_playername", c.answerBody);
        settings();
        EXPECT_EQ(Globals.scene, Globals::SCENES::SETTINGS);
        EXPECT_EQ(textOf("PlayerName"), "Old Name");
        // Counted after the scene has loaded, so requests made while loading do not matter.
        const std::size_t before = server_.count();
        // "Bert" is entered in three cases running; without clearing, an earlier line would
        // satisfy the check below.
        log().clear();
        enterName(c.entered, c.button);
        EXPECT_TRUE(log().has("Entered Name " + c.entered));
        settle();
        // Has to stop the test on a mismatch, since the last request read below would then belong
        // to something else.
        ASSERT_EQ(server_.count(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            const Received r = server_.received().back();
            EXPECT_EQ(r.target, "/update_playername");
            // The old name travels beside the new one: the global name changes when the answer
            // comes, not when the request is sent.
            EXPECT_EQ(r.fields, (Fields{{"_id", "player-7"},
                                        {"playername", "Old Name"},
                                        {"newplayername", c.entered},
                                        {"fbid", "notdefined"},
                                        {"_secret", Globals.playerSecret}}));
        }
        // The global, the label and the stored value have to agree, whether the name changed or
        // not.
        EXPECT_EQ(Globals.playername, c.shown);
        EXPECT_EQ(textOf("PlayerName"), c.shown);
        EXPECT_EQ(engine::KeyValueStore::shared().getString("playername", ""), c.shown);
    }
}

TEST_F(SettingsAndStore, AFailedNameChangeIsOnlyLogged) {
    Globals.playername = "Old Name";
    settings();
    // Changed once the screen is up, so it is the name request that meets a port where nobody
    // listens.
    Globals.server = "http://127.0.0.1:" + std::to_string(closedPort());
    enterName("Newton", 0);
    settle();
    EXPECT_EQ(Globals.playername, "Old Name");
    EXPECT_EQ(textOf("PlayerName"), "Old Name");
    // The player is not told of the failure by a dialog.
    EXPECT_EQ(countNamed("Dialog"), 0);
}

TEST_F(SettingsAndStore, TheBackKeyLeadsHomeFromTheSettings) {
    settings();
    d().keyDown(engine::Key::Escape);
    d().step(2);
    EXPECT_EQ(eng().sceneName(), "StartNew");
    // Back on this screen changes the scene and does not ask the platform to quit.
    EXPECT_FALSE(engine::services::quitRequested());
}

TEST_F(SettingsAndStore, TheStoreShowsThePricesAsTheyArrive) {
    ASSERT_TRUE(d().loadScene("Buy2020"));
    d().step();
    EXPECT_EQ(Globals.scene, Globals::SCENES::STORE);
    ASSERT_FALSE(loggedEvents().empty());
    EXPECT_EQ(loggedEvents().back().name, "buyScreen");
    auto price = [&](const char* pack) {
        return eng().find(pack)->findInChildren("Price")->getComponent<engine::ui::Text>()->text();
    };
    for (const char* pack : {"Pack100", "Pack500", "Pack1000", "Pack5000"})
        EXPECT_EQ(price(pack), "") << pack;
    // Writing the globals is enough: the screen picks the prices up in the next frame, without
    // being told.
    Globals.price100 = "0,99 \u20ac";
    Globals.price5000 = "19,99 \u20ac";
    d().step();
    EXPECT_EQ(price("Pack100"), "0,99 \u20ac");
    // A price that has not arrived leaves its own label empty and does not hold back the others.
    EXPECT_EQ(price("Pack500"), "");
    EXPECT_EQ(price("Pack5000"), "19,99 \u20ac");
}

// The cases share one running balance. From 30 coins the first purchase makes 530, the three that
// do not go through leave it there, and the last makes 5530.
TEST_F(SettingsAndStore, APurchaseCreditsItsCoinsAndAnyOtherOutcomeChangesNothing) {
    using engine::services::PurchaseOutcome;
    struct Case {
        PurchaseOutcome outcome;
        const char* pack;
        // Zero also means that nothing is stored and the server hears nothing.
        int coins;  // credited
        const char* note;
    };
    const Case cases[] = {
        {PurchaseOutcome::Purchased, "Pack500", 500,
         "Test purchase: +500 coins, nothing was charged."},
        {PurchaseOutcome::Cancelled, "Pack100", 0, "Purchase cancelled: nothing was charged."},
        {PurchaseOutcome::Failed, "Pack5000", 0,
         "The purchase did not go through: nothing was charged."},
        {PurchaseOutcome::Unavailable, "Pack1000", 0,
         "The purchase did not go through: nothing was charged."},
        {PurchaseOutcome::Purchased, "Pack5000", 5000,
         "Test purchase: +5000 coins, nothing was charged."},
    };
    // The local store is the sandbox: the packs at their test prices, purchases go through.
    auto local = std::make_unique<engine::services::LocalPurchaseService>();
    // Kept to set outcomes after `setShared` has taken ownership; not to be used once the service
    // is replaced at the end.
    auto* sandbox = local.get();
    engine::services::PurchaseService::setShared(std::move(local));
    // Comes after the sandbox is installed, because the prices it puts into the globals are those
    // of the current service.
    startCoinStore();
    EXPECT_EQ(Globals.price100, "$0.99");
    EXPECT_EQ(Globals.price5000, "$24.99");
    ASSERT_TRUE(d().loadScene("Buy2020"));
    d().step();
    EXPECT_EQ(
        eng().find("Pack1000")->findInChildren("Price")->getComponent<engine::ui::Text>()->text(),
        "$6.99");
    Globals.coins = 30;
    // `saved` is the balance expected in the store. It starts at -1, the default passed to
    // `getInt`, which stands for no balance stored yet.
    int expected = 30, saved = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + engine::services::toString(c.outcome));
        // A purchase that goes through is not set here: the first case relies on the sandbox's own
        // default, the last on the outcome being put back at the end of the loop.
        if (c.outcome != PurchaseOutcome::Purchased) sandbox->setOutcome(c.outcome);
        const std::size_t before = server_.count();
        tapOn(eng().find(c.pack)->findInChildren("PriceTag"));
        settle();
        expected += c.coins;
        if (c.coins) saved = expected;
        EXPECT_EQ(Globals.coins, expected);
        EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1), saved);
        EXPECT_EQ(textOf("PurchaseNote"), c.note);
        // One request for a credited purchase and none for the other outcomes.
        ASSERT_EQ(server_.count(), before + (c.coins ? 1 : 0));
        if (c.coins) {
            const Received r = server_.received().back();
            EXPECT_EQ(r.target, "/update_coins");
            // The server gets the new total and not the amount bought: "530" after the first case,
            // not "500".
            EXPECT_EQ(r.fields, (Fields{{"_id", Globals.id},
                                        {"coins", std::to_string(expected)},
                                        {"_secret", Globals.playerSecret}}));
        }
        sandbox->setOutcome(PurchaseOutcome::Purchased);
    }
    // The balance is kept under "coinbalance"; "coins" is the name of the request field and must
    // not appear as a key in the store.
    EXPECT_FALSE(engine::KeyValueStore::shared().hasKey("coins"));
    engine::services::PurchaseService::setShared(nullptr);
}

}  // namespace
}  // namespace game::testing
