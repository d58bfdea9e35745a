// The board: its scale, the turn by 60 degrees with upright letters and restacked cells, the
// twist button, and the arrows along the trace.
#include <cmath>

#include "engine/ui/Button.h"
#include "game/board/twistButtonController.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

class RotationTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        makeGuessRow();
        makeBoard();
        twist_ = scenes::createTwistButton(canvas(), {0, -1150, 0}, board_);
        d().step();
    }
    engine::ui::Button* twist() { return twist_->getComponent<engine::ui::Button>(); }
    // The ids of the cells in sibling (stacking) order.
    std::vector<int> stacking() {
        std::vector<int> ids;
        for (const auto& ch : board_->object().children())
            if (auto* c = ch->getComponent<letterControllerScript>()) ids.push_back(c->id);
        return ids;
    }
    static float boardAngle(const engine::Object& o) {
        return engine::wrapDegrees(o.localEulerAngles().z + 0.01f) - 0.01f;
    }

    engine::Object* twist_ = nullptr;
};

TEST_F(RotationTest, TheBoardScalesWithTheWideScreenFactor) {
    EXPECT_EQ(board_->object().localScale(), (engine::Vec3{1.05f, 1.05f, 1.05f}));
    Globals.newxscale = 1.1f;
    auto* wide = scenes::createBoard(canvas(), {}, false);
    const engine::Vec3 s = wide->object().localScale();
    EXPECT_NEAR(s.x, 1.155f, 1e-5);
    EXPECT_NEAR(s.y, 1.155f, 1e-5);
    EXPECT_NEAR(s.z, 1.05f, 1e-5);
}

TEST_F(RotationTest, EachTurnIs60DegreesWithUprightLettersAndReadingOrderStacking) {
    ASSERT_TRUE(twist()->click());
    EXPECT_FALSE(twist()->interactable());
    EXPECT_EQ(plays("rotate"), 1);
    EXPECT_EQ(Globals.boardPos, 1);
    // Cells are restacked at once in on-screen reading order.
    const std::vector<int> expected(Globals.letterPosition[1].begin(),
                                    Globals.letterPosition[1].end());
    EXPECT_EQ(stacking(), expected);
    EXPECT_EQ(stacking().front(), 3);
    EXPECT_EQ(stacking().back(), 17);
    // A second press while the board turns does nothing.
    d().advance(0.25);
    EXPECT_FALSE(twist()->click());
    EXPECT_EQ(Globals.boardPos, 1);
    d().advance(0.3);
    EXPECT_TRUE(twist()->interactable());
    EXPECT_NEAR(boardAngle(board_->object()), 60, 0.01);
    for (int id : {1, 10, 19}) EXPECT_NEAR(cell(id)->object().eulerAngles().z, 0, 0.01) << id;
    // The turn is visual: ids, letters and adjacency stay. Cell 8 is now where 17 was drawn.
    EXPECT_NEAR(cell(8)->getPosition().x, board_->object().position().x - 227 * 1.05f, 0.5);

    // Six turns bring the board back to where it started.
    for (int k = 2; k <= 6; ++k) {
        ASSERT_TRUE(twist()->click()) << k;
        d().advance(0.55);
        EXPECT_EQ(Globals.boardPos, k % 6);
        const std::vector<int> order(Globals.letterPosition[k % 6].begin(),
                                     Globals.letterPosition[k % 6].end());
        EXPECT_EQ(stacking(), order);
    }
    EXPECT_NEAR(boardAngle(board_->object()), 0, 0.01);
    EXPECT_EQ(stacking().front(), 1);
    EXPECT_EQ(stacking().back(), 19);
}

TEST_F(RotationTest, ArrowsRunFromThePreviousCellToTheNewOne) {
    struct Case {
        int from, to;
        float x, y, angle;
    };
    for (const Case c : {Case{10, 11, 113.5f, 0, 0}, Case{10, 5, -56.75f, 98, 120.07f},
                         Case{10, 9, -113.5f, 0, 180}, Case{10, 15, 56.75f, -98, -59.93f}}) {
        SCOPED_TRACE(c.to);
        core()->clearTrace();
        board_->clearArrows();
        cell(c.from)->letterinput();
        EXPECT_TRUE(board_->arrows.empty());  // one cell: no arrow
        cell(c.to)->letterinput();
        ASSERT_EQ(board_->arrows.size(), 1u);
        engine::Object* a = board_->arrows[0].get();
        ASSERT_NE(a, nullptr);
        EXPECT_NEAR(a->localPosition().x, c.x, 0.01);
        EXPECT_NEAR(a->localPosition().y, c.y, 0.01);
        EXPECT_NEAR(a->localEulerAngles().z, c.angle, 0.05);
        EXPECT_EQ(a->parent(), &board_->object());
        EXPECT_EQ(a->siblingIndex(), static_cast<int>(board_->object().childCount()) - 1);
    }
    // n cells leave n - 1 arrows; clearing destroys them all.
    core()->clearTrace();
    board_->clearArrows();
    for (int id : {8, 9, 10, 11, 12}) cell(id)->letterinput();
    EXPECT_EQ(liveArrows(), 4u);
    std::vector<engine::Ref<engine::Object>> old = board_->arrows;
    board_->clearArrows();
    EXPECT_TRUE(board_->arrows.empty());
    for (const auto& r : old) EXPECT_EQ(r.get(), nullptr);
}

TEST_F(RotationTest, ArrowsTurnWithTheBoardAndStayOverTheCells) {
    for (int id : {8, 9, 10, 5}) cell(id)->letterinput();
    ASSERT_EQ(liveArrows(), 3u);
    const engine::Vec3 before = board_->arrows[0]->localPosition();
    ASSERT_TRUE(twist()->click());
    d().advance(0.6);
    // The arrows keep their place on the board (so they turned with it) and are drawn last.
    EXPECT_EQ(board_->arrows[0]->localPosition(), before);
    const std::size_t n = board_->object().childCount();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(board_->arrows[i]->siblingIndex(), static_cast<int>(n - 3 + i));
    // The world direction of the first arrow (cell 8 to 9, along +x) is now 60 degrees.
    const engine::Vec3 w8 = cell(8)->getPosition(), w9 = cell(9)->getPosition();
    EXPECT_NEAR(std::atan2(w9.y - w8.y, w9.x - w8.x) * 180 / 3.14159265, 60, 0.1);
    // Tracing goes on along the same cells whatever the orientation.
    cell(6)->letterinput();
    EXPECT_EQ(trace(), std::vector<int>({8, 9, 10, 5, 6}));
    EXPECT_EQ(liveArrows(), 4u);
}

TEST_F(RotationTest, TheTwistControllerDisablesAndPlaysWithoutASoundPlayer) {
    auto* t = twist_->getComponent<twistButtonController>();
    t->disable();
    EXPECT_FALSE(twist()->interactable());
    if (auto* sm = SoundManager::instance.get()) eng().destroy(&sm->object());
    d().step();
    t->playSound();  // no sound player: nothing happens
    EXPECT_EQ(plays("rotate"), 0);
}

}  // namespace
}  // namespace game::testing
