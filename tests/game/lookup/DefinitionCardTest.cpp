// The definition card on the headless engine against the reference server on 127.0.0.1.
#include <chrono>
#include <cstdlib>

#include "engine/net/WebRequests.h"
#include "game/lookup/DefinitionCard.h"
#include "server/words/Definitions.h"
#include "tests/game/widgets/WidgetFixture.h"
#include "tests/server/http/TestServer.h"

namespace game::testing {
namespace {

// The static local is set by a lambda that runs once per process, so the WordNet folder is read a
// single time. A failed load is kept as well: it leaves a null pointer that later calls return
// again, which is why the test asserts on it first.
std::shared_ptr<const server::words::Definitions> definitions() {
    static const auto defs = [] {
        auto loaded = server::words::Definitions::load(server::words::kDefaultWordNetFolder);
        return loaded ? std::make_shared<const server::words::Definitions>(std::move(*loaded))
                      : nullptr;
    }();
    return defs;
}

class DefinitionCardTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
        // The kept answers belong to the class rather than to a card, so they outlive the engine
        // of one test. Clearing them here and in TearDown keeps a test from being served from
        // memory instead of from its server.
        DefinitionCard::clearKeptAnswers();
    }
    void TearDown() override {
        DefinitionCard::clearKeptAnswers();
        WidgetTest::TearDown();
    }
    // Gives up after 500 rounds of one frame and a wait of 10 ms, about five seconds of waiting.
    // The last done() counts a condition that the final round made true.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            d().step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        return done();
    }
    // Opens the card for `word` and waits for what it shows.
    std::string cardFor(const char* word) {
        DefinitionCard* card = DefinitionCard::open(sceneObject(), word);
        if (card == nullptr) return "<no card>";
        // The card may be destroyed while frames are stepped, so it is held by a reference that is
        // tested for null before use. If it goes away, the result is "<waiting>".
        const auto ref = card->refAs<DefinitionCard>();
        if (!pumpUntil([&] { return ref.get() && !ref.get()->waiting(); })) return "<waiting>";
        return ref.get()->shownText();
    }
};

TEST_F(DefinitionCardTest, ShowsTheSensesOrSaysWhyNotAndKeepsWhatTheServerAnswered) {
    ASSERT_TRUE(definitions()) << "WordNet is missing (Debian package wordnet-base)";
    server::http::ServerOptions options;
    options.definitions = definitions();
    auto server = std::make_unique<lexitorn::test::TestServer>(options);
    Globals.server = "http://127.0.0.1:" + std::to_string(server->port());

    const std::string ran = cardFor("ran");
    EXPECT_TRUE(ran.starts_with("verb, from RUN: move fast")) << ran;
    EXPECT_EQ(labelText(eng().find("PopupPanel"), "Title"), "RAN");
    EXPECT_EQ(cardFor("ZZQXV"), DefinitionCard::kNoDefinitionTxt);

    // With the server gone, answers given before still show; a new word says it cannot connect.
    server.reset();
    EXPECT_EQ(cardFor("RAN"), ran);
    EXPECT_EQ(cardFor("ZZQXV"), DefinitionCard::kNoDefinitionTxt);
    // HOUSE was not asked for while the server ran, so no kept answer can stand in for the
    // connection.
    EXPECT_EQ(cardFor("HOUSE"), Globals.connectionerrTxt);
    // Its exit button closes the card.
    const int before = countNamed("PopupPanel");
    tapOn(eng().find("btnExit"));
    for (int i = 0; i < 30; ++i) d().step();
    // cardFor leaves its cards open, so the check is for one panel fewer, not for none.
    EXPECT_EQ(countNamed("PopupPanel"), before - 1);
}

TEST(DefinitionText, ReadsOnlyWellFormedAnswersForTheAskedWord) {
    const std::string good =
        R"({"definitions":[{"word":"BOXES","senses":[{"pos":"noun","lemma":"box","gloss":"a container"},)"
        R"({"pos":"verb","lemma":"box","gloss":"put into a box"}]}]})";
    struct Case {
        const char* word;
        std::string body;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"BOXES", good, "noun, from BOX: a container\n\nverb, from BOX: put into a box"},
        {"HOUSE", good, std::nullopt},  // an answer for another word
        {"BOXES", "not json", std::nullopt},
        {"BOXES", R"({"definitions":[{"word":"BOXES","senses":[]}]})", std::nullopt},
        {"BOXES", R"({"definitions":"BOXES"})", std::nullopt},
        {"TREE",
         R"({"definitions":[{"word":"TREE","senses":[{"pos":"noun","lemma":"tree","gloss":"a plant"}]}]})",
         "noun: a plant"},
    };
    // The comparison is between optionals, so a rejected body must give no value, which differs
    // from an empty text. The lemma is named only when it differs from the word apart from case:
    // BOXES with "box" gives "from BOX", TREE with "tree" does not.
    for (const auto& c : cases) EXPECT_EQ(definitionText(c.word, c.body), c.text) << c.body;
}

}  // namespace
}  // namespace game::testing
