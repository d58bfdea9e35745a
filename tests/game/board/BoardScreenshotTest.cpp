// A board scene drawn offscreen, the way the contest screens lay it out: the top bar with
// the points, the word rows (two words found, one hinted), the hint row, the guess row, the
// board and the twist button. One picture mid-trace (four cells traced by a held pointer,
// arrows drawn), one of a read-only board with its keyword marked, and one of the word list
// after a contest. Writes board-midtrace.png, board-readonly.png and board-wordlist.png into
// the build folder and probes pixels.
#include <cmath>
#include <filesystem>

#include "engine/render/Offscreen.h"
#include "game/board/ContentFillerWord.h"
#include "game/board/hintwordcontroller.h"
#include "game/board/wordScript.h"
#include "game/widgets/Palette.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

namespace pal = game::palette;
using scenes::fromTop;

class BoardScreenshotTest : public BoardTest {
  protected:
    static constexpr int kW = 632, kH = 1366;

    // The scene fixture: everything but the board, which each test adds.
    void buildRows() {
        engine::Object* bar = scenes::node(canvas(), "TopBar", fromTop(632.5f, 110), {1265, 220});
        scenes::image(bar, engine::ui::Sprite::plain({1265, 220}, pal::backgroundTop));
        auto* pts =
            scenes::label(bar, "Points", "12", {72, pal::accent, true}, {300, 120}, {-380, 0, 0});
        pts->object().setTag("tg_points");
        scenes::label(bar, "Timer", "01:27", {72, pal::white, true}, {300, 120}, {0, 0, 0});
        scenes::label(bar, "Coins", "15 coins", {56, pal::mutedText, true}, {300, 120},
                      {400, 0, 0});
        scenes::label(canvas(), "Target", "Best score 240 by Ana    2/5 words",
                      {52, pal::mutedText}, {1200, 90}, fromTop(632.5f, 285));

        const std::vector<std::string> longestFirst = {"TRAVELS", "HOUSE", "SOUTH", "HOURS", "USE"};
        for (std::size_t i = 0; i < longestFirst.size(); ++i)
            rows_.push_back(scenes::createWordRow(
                canvas(), fromTop(240, 400 + 100 * static_cast<float>(i)), longestFirst[i]));
        d().step();
        rows_[1]->reveal();  // HOUSE found
        rows_[4]->reveal();  // USE found
        rows_[0]->revealHint();
        Globals.foundWords = {"HOUSE", "USE"};

        Globals.coins = 20;
        hint_ = scenes::createHintRow(canvas(), fromTop(632.5f, 990));
        guess_ = scenes::createGuessRow(canvas(), fromTop(632.5f, 1150));
        d().step();
        hint_->onHintButtonClick();  // TRAVELS, masked
        d().advance(1.5);            // the stars have landed
    }
    void shoot(const char* file, engine::render::OffscreenRenderer& r) {
        ASSERT_TRUE(r.ok());
        r.render(eng());
        const std::string path = std::string(LEXITORN_BINARY_DIR) + "/" + file;
        ASSERT_TRUE(r.savePng(path));
        EXPECT_GT(std::filesystem::file_size(path), 10000u);
    }
    static engine::Vec2 pixelOf(engine::Vec3 p) {
        return engine::ui::CanvasMapping::compute({kW, kH}).canvasToScreen({p.x, p.y});
    }
    static engine::ui::Color at(const engine::render::OffscreenRenderer& r, engine::Vec3 p) {
        const engine::Vec2 s = pixelOf(p);
        return r.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static float distance(engine::ui::Color a, engine::ui::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // A point near the rim of a cell (inside the tile, clear of the glyph).
    engine::Vec3 rimOf(int id) { return cell(id)->getPosition() + engine::Vec3{0, 80, 0}; }

    std::vector<wordScript*> rows_;
    hintwordcontroller* hint_ = nullptr;
};

TEST_F(BoardScreenshotTest, ABoardMidTraceWithArrows) {
    buildRows();
    makeBoard();
    scenes::createTwistButton(canvas(), fromTop(632.5f, 2525), board_);
    d().step();
    // H, O, U, R: press on H and slide on through O and U up to R, still held.
    const std::vector<int> path = {8, 9, 10, 5};
    engine::Vec2 p = screenOf(path[0]);
    d().pointerDown(p.x, p.y, 0);
    d().step();
    for (std::size_t k = 1; k < path.size(); ++k) {
        const engine::Vec2 from = screenOf(path[k - 1]), to = screenOf(path[k]);
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10.0f;
            d().pointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0);
            d().step();
        }
    }
    ASSERT_EQ(trace(), path);
    ASSERT_EQ(guess_->getWord(), "HOUR");
    ASSERT_EQ(liveArrows(), 3u);

    engine::render::OffscreenRenderer r(kW, kH);
    shoot("board-midtrace.png", r);
    const engine::ui::Color traced = board::look::cellBackgrounds()[1].fill;
    EXPECT_LT(distance(at(r, rimOf(9)), traced), 0.1f);       // traced cell
    EXPECT_LT(distance(at(r, rimOf(19)), pal::panel), 0.1f);  // idle cell
    // The arrow between H and O lies in the gap between the two cells.
    const engine::Vec3 gap = (cell(8)->getPosition() + cell(9)->getPosition()) * 0.5f;
    EXPECT_LT(distance(at(r, gap), pal::accent), 0.15f);
    // A found word's tile is open, a hidden word's tile is covered.
    EXPECT_LT(
        distance(at(r, rows_[1]->letters[0]->position() + engine::Vec3{-28, 28, 0}), pal::panel),
        0.1f);
    EXPECT_LT(distance(at(r, rows_[2]->letters[0]->position() + engine::Vec3{-28, 28, 0}),
                       pal::hiddenCell),
              0.1f);
}

TEST_F(BoardScreenshotTest, AReadOnlyBoardWithItsKeywordMarked) {
    buildRows();
    makeBoard(true);
    for (const char* l : {"H", "O", "U", "S", "E"}) guess_->AddLetter(l);
    d().step();
    engine::render::OffscreenRenderer r(kW, kH);
    shoot("board-readonly.png", r);
    const auto backgrounds = board::look::cellBackgrounds();
    EXPECT_LT(distance(at(r, rimOf(8)), backgrounds[2].fill), 0.1f);   // the first key letter
    EXPECT_LT(distance(at(r, rimOf(10)), backgrounds[1].fill), 0.1f);  // another key letter
    EXPECT_LT(distance(at(r, rimOf(3)), pal::panel), 0.1f);            // not on the path
}

TEST_F(BoardScreenshotTest, TheWordListWithItsFoundMarks) {
    Globals.foundWords = {"HOUSE", "USE"};
    auto* filler = canvas()->addComponent<ContentFillerWord2020>();
    filler->listItemTemplate = engine::Template::named(scenes::kWordListItemTemplate);
    std::vector<engine::Object*> items;
    for (int p = 0; p < filler->GetItemCount(); ++p) {
        engine::Object* item = filler->GetListItem(p, 0, nullptr);
        ASSERT_NE(item, nullptr);
        // What the list view does with a returned row: parent and place it.
        item->setParent(canvas(), false);
        item->setLocalPosition(fromTop(632.5f, 400 + 140 * static_cast<float>(p)));
        items.push_back(item);
    }
    d().step();
    engine::render::OffscreenRenderer r(kW, kH);
    shoot("board-wordlist.png", r);
    EXPECT_LT(distance(at(r, items[1]->position() + engine::Vec3{-500, 40, 0}), pal::panel), 0.1f);
}

}  // namespace
}  // namespace game::testing
