// The words of a classic level on its end screen: played through the level scene, the fail
// screen's "Words" panel lists every word of the level found or missed, longest first, and a
// word's "?" opens its definition card.
#include <functional>

#include "engine/ui/RecyclingListView.h"
#include "game/board/listwordController.h"
#include "game/classic/LevelWordsFiller.h"
#include "game/lookup/DefinitionCard.h"
#include "game/scenes/BoardTemplates.h"
#include "tests/game/classic/ClassicFixture.h"

namespace game::testing {
namespace {

using Row = LevelWordsFiller::Row;
using Kind = LevelWordsFiller::Kind;

class LevelWordsTest : public ClassicTest {};

TEST_F(LevelWordsTest, TheEndScreenListsTheLevelsWordsFoundOrMissedAndOpensTheirMeaning) {
    useGame({fixtureLevel(), fixtureLevel()});
    Globals.CLBoardTime = 5;
    Globals.server = "http://127.0.0.1:9";  // nothing answers: the card says it cannot connect
    play();
    for (const char* w : {"CAT", "TOGA", "COG"}) submit(w);
    d().advance(6);
    ASSERT_EQ(eng().sceneName(), "ClassicLevelEndFail");
    d().step();

    tapOn(eng().find("LevelWordsButton"));
    d().step();
    engine::Object* panel = eng().find("LevelWordsPanel");
    ASSERT_NE(panel, nullptr);
    auto* filler = panel->getComponentInChildren<LevelWordsFiller>();
    ASSERT_NE(filler, nullptr);
    // Every word of the level but "CA" (too short to count), longest first, then A-Z.
    const std::vector<Row> expected = {
        {"COAT", Kind::Bonus, false}, {"GOAT", Kind::Target, false}, {"TOGA", Kind::Rare, true},
        {"ACT", Kind::Bonus, false},  {"CAT", Kind::Target, true},   {"COD", Kind::Bonus, false},
        {"COG", Kind::Bonus, true},   {"COT", Kind::Bonus, false},   {"DOG", Kind::Target, false},
        {"DOT", Kind::Bonus, false},  {"GOD", Kind::Bonus, false},   {"TAG", Kind::Bonus, false},
    };
    std::vector<Row> shown = filler->rows();
    std::erase_if(shown, [](const Row& r) { return r.word.size() < 3; });
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(textOf("FoundCount"), "Found 3 of " + std::to_string(filler->rows().size()));

    // The first row on screen is the first word; its "?" opens the card for it.
    auto* view = panel->getComponentInChildren<engine::ui::RecyclingListView>();
    ASSERT_NE(view, nullptr);
    engine::Object* first = nullptr;
    std::function<void(engine::Object*)> walk = [&](engine::Object* o) {
        if (o->name() == "LevelWordRow" && o->activeInHierarchy() &&
            o->findChild("Text")->getComponent<engine::ui::Text>()->text() == "COAT")
            first = o;
        for (const auto& c : o->children()) walk(c.get());
    };
    walk(panel);
    ASSERT_NE(first, nullptr);
    tapOn(first->findChild("Button"));
    d().step();
    auto* card = eng().findComponent<DefinitionCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(
        eng().find("PopupPanel")->findChild("Title")->getComponent<engine::ui::Text>()->text(),
        "COAT");

    // Close takes the panel away; the screen is usable again.
    tapOn(eng().find("btnExit"));
    for (int i = 0; i < 20; ++i) d().step();
    tapOn(eng().find("CloseButton"));
    d().step();
    EXPECT_EQ(eng().find("LevelWordsPanel"), nullptr);
}

TEST_F(LevelWordsTest, ABoardWordListsQuestionMarkOpensTheWordsMeaning) {
    scenes::registerBoardTemplates();
    Globals.server = "http://127.0.0.1:9";
    play();
    engine::Object* item = engine::Template::named(scenes::kWordListItemTemplate)
                               .instantiate(eng().find("ClassicGameCanvas"), false);
    ASSERT_NE(item, nullptr);
    item->getComponent<listwordController>()->draw("TREE", true);
    d().step();
    tapOn(item->findChild("Button"));
    d().step();
    ASSERT_NE(eng().findComponent<DefinitionCard>(), nullptr);
    EXPECT_EQ(
        eng().find("PopupPanel")->findChild("Title")->getComponent<engine::ui::Text>()->text(),
        "TREE");
}

}  // namespace
}  // namespace game::testing
