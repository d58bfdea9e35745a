// The ranking rows and their fillers on the headless engine: medals by the place's text, the
// own row's background, recycled rows, positions outside the list, and the text helpers that
// keep names from the server on one line inside their label.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/ranks/RankAnswers.h"
#include "game/scenes/GlobalrankScene.h"
#include "game/widgets/ContentFillerGameRank.h"
#include "game/widgets/ContentFillerRank.h"
#include "game/widgets/listitemRankController.h"
#include "tests/game/classic/ClassicFixture.h"

namespace game::testing {
namespace {

// Fills ranking rows directly and through the two list fillers, then checks what the row shows.
// SetUp gives both fillers the same row template and makes "me" the local player; the entries come
// from lists in Globals, so a test sets those before it asks for an item. Several tests hand one
// row object back in again and again, because a recycled row must lose the medal, background and
// font size of its last entry. The last two tests cover the cleaning of names and of a whole
// server answer.
class RankWidgetsTest : public ClassicTest {
  protected:
    void SetUp() override {
        ClassicTest::SetUp();
        // The templates must be registered before Template::named looks one up below.
        scenes::registerRankTemplates();
        holder_ = eng().createObject("fillers");
        rank_ = holder_->addComponent<ContentFillerRank>();
        rank_->listItemTemplate = engine::Template::named(scenes::kRankRowTemplate);
        game_ = holder_->addComponent<ContentFillerGameRank>();
        game_->listItemTemplate = rank_->listItemTemplate;
        Globals.id = "me";
    }
    // Gives null for a null object, but medals() and ownBackground() use the result unchecked, so
    // they need a real row.
    static listitemRankController* rowOf(engine::Object* o) {
        return o ? o->getComponentInChildren<listitemRankController>(true) : nullptr;
    }
    // Which of medal1..3 show, and whether the number shows: "1--" medal 1, "--3", "n" number.
    static std::string medals(engine::Object* o) {
        auto* r = rowOf(o);
        std::string out;
        const engine::Ref<engine::Object>* m[] = {&r->medal1, &r->medal2, &r->medal3};
        for (int i = 0; i < 3; ++i) out += (*m[i])->activeSelf() ? char('1' + i) : '-';
        return out + (r->rank->object().activeSelf() ? "n" : "");
    }
    static std::string childText(engine::Object* row, const char* name) {
        return row->findChild("bg")->findChild(name)->getComponent<engine::ui::Text>()->text();
    }
    // Compares by look with bg_sprites[1], the background that marks the player's own row.
    static bool ownBackground(engine::Object* o) {
        auto* r = rowOf(o);
        return r->item->sprite().sameLook(r->bg_sprites[1]);
    }

    engine::Object* holder_ = nullptr;
    ContentFillerRank* rank_ = nullptr;
    ContentFillerGameRank* game_ = nullptr;
};

TEST_F(RankWidgetsTest, MedalsFollowThePlaceTextOnEveryRefill) {
    struct Case {
        std::string rankText;
        std::string shown;
    };
    // The text must match exactly: "1" and "1." earn a medal, while "1 " and "01" show the number
    // although they would parse as 1.
    const Case cases[] = {{"1", "1--"},   {"1.", "1--"}, {"2", "-2-"},   {"2.", "-2-"},
                          {"3", "--3"},   {"3.", "--3"}, {"4", "---n"},  {"11", "---n"},
                          {"-1", "---n"}, {"", "---n"},  {"1 ", "---n"}, {"01", "---n"}};
    // One row object refilled for every case, as the recycling list does.
    engine::Object* row = engine::Template::named(scenes::kRankRowTemplate).instantiate();
    for (const Case& c : cases) {
        rowOf(row)->setInfo("x", c.rankText, "Ana", "10");
        rowOf(row)->draw();
        EXPECT_EQ(medals(row), c.shown) << "rank text '" << c.rankText << "'";
    }
}

TEST_F(RankWidgetsTest, LeaderboardRowsRefilledAndNeverTheOwnBackground) {
    Globals.leaderboard = {RankInfo("Ana", 900, "a"), RankInfo("me_name", 800, "me"),
                           RankInfo("Cem", 700, "c"), RankInfo("Dilek", 600, "d")};
    // The entries are built without a place, so places 1 to 4 are set here to agree with the list
    // order.
    for (int i = 0; i < 4; ++i) Globals.leaderboard[static_cast<std::size_t>(i)].rank = i + 1;

    // With no row to recycle, the filler has to make one; the later calls pass this one back.
    engine::Object* row = rank_->GetListItem(0, 0, nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(medals(row), "1--");
    EXPECT_EQ(childText(row, "namex"), "Ana");
    EXPECT_EQ(childText(row, "score"), "900");
    // The same object for the player's own place: medal 2, still the common background.
    EXPECT_EQ(rank_->GetListItem(1, 0, row), row);
    EXPECT_EQ(medals(row), "-2-");
    EXPECT_FALSE(ownBackground(row));
    rank_->GetListItem(3, 0, row);
    EXPECT_EQ(medals(row), "---n");
    EXPECT_EQ(childText(row, "rank"), "4");
    // Positions outside the list name an entry modulo the count, never one past the end.
    rank_->GetListItem(6, 0, row);
    // With four entries, position 6 gives 6 % 4 = 2, which is Cem.
    EXPECT_EQ(childText(row, "namex"), "Cem");
    rank_->GetListItem(-1, 0, row);
    // Position -1 must wrap to index 3. The % of C++ gives -1 % 4 = -1, so a bare remainder would
    // index before the list.
    EXPECT_EQ(childText(row, "namex"), "Dilek");
    // No entries: the row comes back as it was.
    Globals.leaderboard.clear();
    EXPECT_EQ(rank_->GetItemCount(), 0);
    // A count of zero allows no modulo, so the row must come back before an index is worked out.
    // Dilek from the refill before shows that nothing was written.
    EXPECT_EQ(rank_->GetListItem(0, 0, row), row);
    EXPECT_EQ(childText(row, "namex"), "Dilek");
}

TEST_F(RankWidgetsTest, PointsOfManyDigitsAreDrawnSmallerAndGrowBackOnRefill) {
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int and
    // the minus sign would apply only afterwards.
    Globals.leaderboard = {RankInfo("Ana", 2147483647, "a"), RankInfo("Bo", -2147483647 - 1, "b"),
                           RankInfo("Cem", 10, "c")};
    engine::Object* row = rank_->GetListItem(0, 0, nullptr);
    // This label is kept across the refills, which works because they write into the same row
    // object.
    const auto* score = row->findChild("bg")->findChild("score")->getComponent<engine::ui::Text>();
    const float width = engine::ui::rectTransformOf(score->object()).width();
    for (int p : {0, 1}) {
        rank_->GetListItem(p, 0, row);
        EXPECT_LT(score->fontSize(), kRowPointsFontSize) << score->text();
        EXPECT_LE(rankText::estimatedWidth(score->text(), score->fontSize(), true), width);
    }
    // The smallest int has eleven characters, and all of them must remain: long points shrink the
    // font and are never cut.
    EXPECT_EQ(score->text(), "-2147483648");
    rank_->GetListItem(2, 0, row);
    EXPECT_EQ(score->fontSize(), kRowPointsFontSize);
}

// The own row is found by the id "me" from SetUp, not by the name Mira. The next refill must take
// the own background away again.
TEST_F(RankWidgetsTest, GameRankingMarksTheOwnRow) {
    Globals.gamerank = {RankInfo("Ana", 90, "a"), RankInfo("Mira", 80, "me"),
                        RankInfo("Cem", 70, "c")};
    Globals.gamerank[1].rank = 2;
    Globals.gamerank[2].rank = -3;  // a nonsense place is shown as it is, without a medal
    engine::Object* row = game_->GetListItem(1, 0, nullptr);
    EXPECT_TRUE(ownBackground(row));
    EXPECT_EQ(medals(row), "-2-");
    game_->GetListItem(2, 0, row);
    EXPECT_FALSE(ownBackground(row));
    EXPECT_EQ(medals(row), "---n");
    EXPECT_EQ(rowOf(row)->rank->text(), "-3");
    EXPECT_EQ(game_->GetItemType(2), 0);
}

TEST_F(RankWidgetsTest, NamesFromTheServerStayOnOneLineInsideTheRow) {
    engine::Object* row = engine::Template::named(scenes::kRankRowTemplate).instantiate();
    const engine::ui::Text& label = *rowOf(row)->nameTxt.get();
    const float width = engine::ui::rectTransformOf(label.object()).width();
    // The ellipsis is one character but three bytes in UTF-8, and the size arithmetic below counts
    // bytes.
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        const char* what;
        std::string in;
        std::string out;  // "" : only checked to fit and end with the ellipsis
    };
    // Control characters vanish, tab and newline turn into spaces, and each undecodable byte
    // becomes one question mark, so the cut-off pair E2 82 gives two. Some literals are split
    // because a hex escape would otherwise swallow a following letter such as c or B.
    const Case cases[] = {
        {"plain", "gs_mira42k", "gs_mira42k"},
        {"controls", "An\x01n\x1b[2J\x7f\tX\nY", "Ann[2J X Y"},
        {"C1 control",
         "Ab\xC2\x85"
         "c",
         "Abc"},
        {"invalid UTF-8",
         "A\xFF"
         "B\xE2\x82",
         "A?B??"},
        {"accents kept", "J\xC3\xBCrgen", "J\xC3\xBCrgen"},
        {"500 letters", std::string(500, 'W'), ""},
        {"500 spaced", std::string(250, 'a') + std::string(250, ' '), ""},
        {"500 wide",
         [] {
             // Each character takes three bytes, so 167 of them make 501 bytes, about as long as
             // the other oversized names.
             std::string s;
             for (int i = 0; i < 167; ++i) s += "\xE6\xBC\xA2";
             return s;
         }(),
         ""},
    };
    for (const Case& c : cases) {
        const std::string shown = rankText::fitLabel(label, c.in);
        if (!c.out.empty()) {
            EXPECT_EQ(shown, c.out) << c.what;
            continue;
        }
        // Without this check a shorter result would make the unsigned subtraction below wrap
        // around.
        ASSERT_GE(shown.size(), ellipsis.size()) << c.what;
        EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << c.what;
        EXPECT_LE(rankText::estimatedWidth(shown, label.fontSize(), false), width) << c.what;
        EXPECT_NE(shown[shown.size() - ellipsis.size() - 1], ' ') << c.what;
        // At least eleven bytes, three of them the ellipsis, leave eight or more of the name, so a
        // nearly empty label cannot pass just by being narrow.
        EXPECT_GT(shown.size(), 10u) << c.what << ": the row's width is used";
    }
}

TEST_F(RankWidgetsTest, GlobalrankAnswerIsCappedAndCleaned) {
    protocol::GlobalrankResponse answer;
    answer.playerrank = -4;
    answer.playerpoints = 120;
    // Sixty rows exceed the cap of 50. Points fall from 1000 by one a row, so list order and score
    // order agree and P49 is the last one kept.
    for (int i = 0; i < 60; ++i) {
        protocol::PlayerRankResponse row;
        if (i != 1) row.playername = "P" + std::to_string(i);
        if (i == 2) row.playername = "\x01\x02";
        row._id = "id" + std::to_string(i);
        row.points = 1000 - i;
        answer.score.push_back(row);
    }
    ranks::applyGlobalrank(answer, Globals);
    ASSERT_EQ(Globals.leaderboard.size(), 50u);
    // The answer's rows are given no place here, so it has to follow from the position: index 0 is
    // place 1, index 49 place 50.
    EXPECT_EQ(Globals.leaderboard[0].rank, 1);
    EXPECT_EQ(Globals.leaderboard[49].rank, 50);
    EXPECT_EQ(Globals.leaderboard[49].name, "P49");
    EXPECT_EQ(Globals.leaderboard[1].name, "-");  // no name given
    EXPECT_EQ(Globals.leaderboard[2].name, "-");  // nothing left after cleaning
    // The negative own rank -4 becomes a dash, while the points pass through as text.
    EXPECT_EQ(Globals.playerrank, "-");
    EXPECT_EQ(Globals.playerpoints, "120");
}

}  // namespace
}  // namespace game::testing
