/*
 * Builds the top bar, the word rows and the board block for the practice style screens and hands
 * them back to the caller, keeping no state of its own. Most of the logic is in layoutWordRows,
 * which finds a scale by trial, breaks the words into lines, centres the lines and then creates
 * the row objects. buildWordRows makes the scroll area and runs that layout with the area's own
 * size as the room.
 */
#include "game/scenes/PracticeLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"
#include "game/board/BoardLook.h"
#include "game/board/WordRowsArea.h"
#include "game/board/bordController.h"
#include "game/board/wordScript.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/SceneKit.h"
#include "game/widgets/Palette.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"

namespace game::scenes {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using namespace practiceLayout;

Object* barPill(Object* parent, std::string name, float centreX, float width) {
    Object* o = nodeTop(parent, std::move(name), {centreX, kBarY}, {width, kBarHeight});
    image(o, ui::Sprite::roundedRect({width, kBarHeight}, 0.5f, ui::Color(1, 1, 1, 0.12f)));
    return o;
}

namespace {

ui::Text* barText(Object* parent, const char* name, const std::string& text, float x, float w) {
    auto* t = label(parent, name, text, {60, pal::white, true}, {w, 100}, {x, 0, 0});
    t->setWrap(false);
    return t;
}

}  // namespace

// With coins the pills span 205-455, 520-780 and 835-1085; without them the middle pill widens to
// 520-1080, filling the same stretch. A negative `timerSeconds` leaves `timer` null and
// `frozenTime` unset, so callers must test before use.
PracticeTopBar buildPracticeTopBar(Object* canvas, int timerSeconds, const std::string& title,
                                   bool withCoins) {
    PracticeTopBar bar;
    bar.back = &button(canvas, "backButton", "\u2190", fromTop(85, kBarY), {140, 140},
                       {pal::panel, pal::letterPurple, 80, 0.18f, true})
                    ->object();

    Object* points = barPill(canvas, "PointsBox", 330, 250);
    image(node(points, "PointsStar", {-70, 0, 0}, {76, 76}), ui::Sprite::star(76, pal::accent));
    ui::Text* pts = barText(points, "PointsText", "0", 36, 150);
    pts->object().setTag("tg_points");
    bar.points = pts->refAs<ui::Text>();

    const float middleWidth = withCoins ? 260 : 560;
    Object* middle = barPill(canvas, "TimerBox", withCoins ? 650 : 800, middleWidth);
    if (timerSeconds >= 0) {
        ui::Text* frozen = barText(middle, "FrozenTime", "", 0, 240);
        // Shares the pill with the running countdown, so it stays hidden until it is to take the
        // countdown's place.
        frozen->object().setActive(false);
        bar.frozenTime = frozen->refAs<ui::Text>();
        bar.timer = countdownLabel(middle, {240, 100}, timerSeconds);
    } else {
        barText(middle, "Title", title, 0, middleWidth - 40);
    }

    if (withCoins) {
        Object* coins = barPill(canvas, "CoinsBox", 960, 250);
        // Four figures of balance fit right of the coin.
        Object* coin = node(coins, "CoinIcon", {-88, 0, 0}, {70, 70});
        image(coin, ui::Sprite::circle(70, pal::accent));
        label(coin, "Text", "c", {48, pal::onAccent, true}, {70, 70});
        // The text's box runs from -53 to 123 in the pill, starting exactly where the coin ends.
        ui::Text* c = barText(coins, "CoinsText", "0", 35, 176);
        c->object().setTag("tg_coins");
        bar.coins = c->refAs<ui::Text>();
    }
    return bar;
}

void layoutWordRows(WordRowsArea& area, const std::vector<std::string>& words, engine::Vec2 room,
                    float minScale) {
    Object* content = area.content();
    // Without content nothing is touched: the area keeps its former rows and height.
    if (!content) return;
    // A row of n letters is n tiles 8 units apart; rows on a line are kGap apart.
    constexpr float kTile = board::look::kWordTileSize, kStep = kTile + 8, kGap = 40,
                    kLine = kTile + 16;
    // Width in unscaled units. The last tile has no gap after it, so three letters take 3 * kTile
    // + 16; an empty word would give -8 and is raised to 0. Letters are counted as UTF-8
    // characters, not bytes.
    auto widthOf = [&](const std::string& w) {
        const auto n = static_cast<float>(ui::utf8::count(w));
        return std::max(0.0f, n * kStep - 8);
    };
    // The lines the words take at scale `s`: each word's line and x.
    struct Place {
        int line = 0;
        float x = 0;
    };
    auto flow = [&](float s, std::vector<Place>& out) {
        out.clear();
        // The content is scaled as a whole, so a smaller scale leaves more unscaled width to fill:
        // 1200 at 0.93 is about 1290.
        const float width = room.x / s;
        int line = 0;
        float x = 0;
        for (const auto& w : words) {
            const float wordWidth = widthOf(w);
            // The test for x > 0 keeps a word wider than the line at the start of its line instead
            // of leaving an empty line before it.
            if (x > 0 && x + wordWidth > width) {
                ++line;
                x = 0;
            }
            out.push_back({line, x});
            x += wordWidth + kGap;
        }
        return words.empty() ? 0 : line + 1;
    };
    std::vector<Place> places;
    float scale = 1;
    // Shrinks in steps of 0.05 and stops at the first scale that fits, or at `minScale`. With 0.93
    // the scales are 1, 0.95 and 0.93, since 0.90 is raised to the limit. The words flow anew at
    // each step because more may fit on a line.
    while (scale > minScale && static_cast<float>(flow(scale, places)) * kLine * scale > room.y)
        scale = std::max(minScale, scale - 0.05f);
    // Needed although the loop has just flowed the words: on reaching `minScale` it ends before
    // trying that scale, and `places` would still belong to the previous one.
    const int lines = flow(scale, places);

    // Each line is centred in the area.
    std::vector<float> lineWidth(static_cast<std::size_t>(lines), 0.0f);
    for (std::size_t i = 0; i < words.size(); ++i) {
        float& w = lineWidth[static_cast<std::size_t>(places[i].line)];
        w = std::max(w, places[i].x + widthOf(words[i]));
    }

    // Row positions below are in unscaled units and shrink with the content, whereas the content
    // height is given already scaled, in the area's units.
    content->setLocalScale({scale, scale, 1});
    area.setContentHeight(static_cast<float>(lines) * kLine * scale);
    area.rows.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto line = static_cast<std::size_t>(places[i].line);
        // A row's position is its first tile's centre.
        const float left = -lineWidth[line] / 2 + places[i].x + kTile / 2;
        const float y = -(static_cast<float>(line) + 0.5f) * kLine;
        // A row that could not be created is left out, so `area.rows` may be shorter than `words`
        // and its indexes need not match.
        if (wordScript* row = createWordRow(content, {left, y, 0}, words[i]))
            area.rows.push_back(row->refAs<wordScript>());
    }
}

WordRowsArea* buildWordRows(Object* canvas, const std::vector<std::string>& words,
                            engine::Vec2 centre, engine::Vec2 size, float minScale) {
    auto* area =
        ScrollArea::create<WordRowsArea>(canvas, "WordRows", fromTop(centre.x, centre.y), size);
    layoutWordRows(*area, words, size, minScale);
    return area;
}

// The board comes before the twist button, which is given it to act on. `twist` may be null when
// the caller has no use for the button.
bordController* buildBoardBlock(Object* canvas, Object** twist) {
    createGuessRow(canvas, fromTop(632.5f, kGuessY));
    bordController* board = createBoard(canvas, fromTop(632.5f, kBoardY), false);
    Object* t = createTwistButton(canvas, fromTop(632.5f, kTwistY), board);
    if (twist) *twist = t;
    return board;
}

}  // namespace game::scenes
