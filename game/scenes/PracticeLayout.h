#pragma once
// The pieces the practice and tutorial scenes share, in the layout of the board modes
// (units from the top of the 1265 x 2732 frame): the top bar (0-220), the word rows in a
// dragged area, the guess row (1150), the board (1240-2350) and the twist button (2525).
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace game {
class TimerController;
class bordController;
class guesscontroller;
class wordScript;
}  // namespace game

namespace game {
class WordRowsArea;
}

namespace game::scenes {

namespace practiceLayout {
inline constexpr float kBarY = 110, kBarHeight = 140;
inline constexpr float kGoalY = 285;
inline constexpr float kHintY = 990;
inline constexpr float kGuessY = 1150;
inline constexpr float kBoardY = 1795;
inline constexpr float kTwistY = 2525;
}  // namespace practiceLayout

// What the top bar holds.
struct PracticeTopBar {
    engine::Object* back = nullptr;  // the back button's object
    engine::Ref<engine::ui::Text> points, coins;
    TimerController* timer = nullptr;          // null without a countdown
    engine::Ref<engine::ui::Text> frozenTime;  // the countdown's place once it stops
};

// The top bar: back, the points (tag "tg_points") and, with `timerSeconds` >= 0, the
// countdown "timerGame" showing that time; else the label `title`; and the coins (tag
// "tg_coins") unless `withCoins` is false.
PracticeTopBar buildPracticeTopBar(engine::Object* canvas, int timerSeconds,
                                   const std::string& title, bool withCoins);

// The smallest scale of a board's word rows: their letters (52 units) stay 48 units high,
// 11 CSS px where the frame is smallest (a 360 x 640 phone, 0.234 px a unit). The rows a
// large board has beyond its area scroll instead.
inline constexpr float kReadableRowScale = 0.93f;

// The rows of `words` in `area`'s content, in reading order, as many to a line as fit in
// `room`'s width and each line centred; scaled down so that they fit in `room`'s height
// when the words are many, but never below `minScale`, so that the rest scrolls. Sets the
// area's rows and its content's height.
void layoutWordRows(WordRowsArea& area, const std::vector<std::string>& words, engine::Vec2 room,
                    float minScale = kReadableRowScale);

// A dragged area of `size` centred on `centre` (from the top) holding the rows of `words`,
// laid out by layoutWordRows.
WordRowsArea* buildWordRows(engine::Object* canvas, const std::vector<std::string>& words,
                            engine::Vec2 centre, engine::Vec2 size,
                            float minScale = kReadableRowScale);

// The guess row, the board of 19 cells and the twist button, where the board modes have
// them. Returns the board; `twist` receives the twist button.
bordController* buildBoardBlock(engine::Object* canvas, engine::Object** twist);

// The look of a pill in the top bar, of the amber buttons and of the plain ones.
engine::Object* barPill(engine::Object* parent, std::string name, float centreX, float width);

}  // namespace game::scenes
