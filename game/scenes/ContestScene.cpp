/*
 * Assembles the contest screen as three layers under one screen object: the play area, a result
 * panel that starts inactive, and the top bar. Each builder creates its objects and stores refs to
 * them in the scene script, which then works on those refs, while the buttons call back into the
 * script through a ref of their own. Several texts and the word rows are filled from Globals
 * during the build, so the game state has to be in place before buildContestScene runs. The order
 * of the build calls also sets what is drawn over what.
 */
#include "game/scenes/ContestScene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "game/board/ContentFillerWord.h"
#include "game/board/WordRowsArea.h"
#include "game/board/bordController.h"
#include "game/board/wordScript.h"
#include "game/classic/targetPoibtsController.h"
#include "game/contest/gameSceneScript2020.h"
#include "game/net/REST2020.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/ClassicEndScenes.h"
#include "game/scenes/PracticeLayout.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/StartScreens.h"
#include "game/services/ResultShare.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"
#include "game/widgets/ContentFillerGameRank.h"
#include "game/widgets/Palette.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using Script = contest::gameSceneScript2020;

// With its centre at 110 and a height of 140 the bar covers 40 to 180; the first line of the info
// strip, centred on 262 and 80 high, starts at 222.
constexpr float kBarY = 110, kBarHeight = 140;
// The word rows: a viewport from 420 to 900 that scrolls (layoutWordRows).
constexpr float kWordsLeftY = 360;  // two lines, under the best score and the words found
constexpr float kWordsTop = 420, kWordsHeight = 480, kWordsWidth = 1210;

const ui::Color kPill = ui::Color(1, 1, 1, 0.12f);
const ButtonStyle kPrimary{pal::accent, pal::onAccent, 64};
const ButtonStyle kSecondary{pal::panel, pal::letterPurple, 60};

// Turns a script method into a button callback. It holds a ref instead of a raw pointer and looks
// the script up at each press, so a press after the script is gone does nothing.
std::function<void()> call(engine::Ref<Script> script, void (Script::*op)()) {
    return [script, op] {
        if (auto* s = script.get()) (s->*op)();
    };
}

// Only the horizontal centre and the width vary; the row is fixed by kBarY. The pills of this bar
// span 200 to 460, 520 to 780 and 850 to 1100, so a wider one must still clear its neighbours.
Object* pill(Object* parent, std::string name, float centreX, float width) {
    Object* o = nodeTop(parent, std::move(name), {centreX, kBarY}, {width, kBarHeight});
    image(o, ui::Sprite::roundedRect({width, kBarHeight}, 0.5f, kPill));
    return o;
}

// Hands the same pointer back so the call can wrap a label and be followed by refAs.
ui::Text* noWrap(ui::Text* t) {
    t->setWrap(false);
    return t;
}

// Back, points (the stars' target), the countdown and the coins.
void buildTopBar(Object* screen, Script& script) {
    const auto self = script.refAs<Script>();
    Object* bar = fill(screen, "TopBar");
    button(bar, "backButton", "\u2190", fromTop(85, kBarY), {140, 140},
           {pal::panel, pal::letterPurple, 80, 0.18f, true}, call(self, &Script::onBackClick));

    Object* points = pill(bar, "PointsBox", 330, 260);
    Object* star = node(points, "PointsStar", {-82, 0, 0}, {76, 76});
    image(star, ui::Sprite::star(76, pal::accent));
    auto* pts =
        noWrap(label(points, "PointsText", "0", {64, pal::white, true}, {160, 100}, {30, 0, 0}));
    // The counter can be reached in two ways, by its tag and through the script's ref; both must
    // stay on the same text.
    pts->object().setTag("tg_points");
    script.pointsTxt = pts->refAs<ui::Text>();

    // The countdown: the scene's "timerGame", showing the play time left from the start.
    Object* clock = pill(bar, "TimerBox", 650, 260);
    // Both times are in milliseconds and the label takes whole seconds: 180000 - 45500 = 134500
    // gives 134, the fraction being dropped. A game already past its time shows 0 instead of a
    // negative value.
    const int playLeft = std::max(0, (Globals.conquesttime - Globals.elapsedtime) / 1000);
    auto* timerTxt = noWrap(label(clock, "timerGame", TimerController::formatLabel(playLeft, false),
                                  {64, pal::white, true}, {240, 100}));
    // The timer component sits on the label's own object, so a lookup of timerGame finds the text
    // and the countdown together.
    auto* timer = timerTxt->object().addComponent<TimerController>();
    timer->setTimerLabel(timerTxt);
    script.timer = timer->refAs<TimerController>();

    Object* coins = pill(bar, "CoinsBox", 975, 250);
    // Four figures of balance fit right of the coin.
    Object* coin = node(coins, "CoinIcon", {-88, 0, 0}, {70, 70});
    image(coin, ui::Sprite::circle(70, pal::accent, 0.2f));
    label(coin, "Text", "c", {48, pal::onAccent, true}, {70, 70});
    auto* coinsTxt = noWrap(label(coins, "CoinsText", std::to_string(Globals.coins),
                                  {56, pal::white, true}, {170, 100}, {34, 0, 0}));
    coinsTxt->object().setTag("tg_coins");
    script.coinsTxt = coinsTxt->refAs<ui::Text>();
}

// The best score to beat, the words found and the words left per length.
void buildInfoStrip(Object* area, Script& script) {
    Object* target = nodeTop(area, "TargetPoints", {380, 262}, {700, 80});
    auto* tp = target->addComponent<targetPoibtsController>();
    // A target of -1 marks a board without a best score. The "by" is then left out and the player
    // text moves from 300 to 80: the right-aligned label ends at -50 and the left-aligned player
    // text starts at 80 - 120 = -40, so the two read as one phrase. This relies on the score text
    // between them being empty.
    const bool newBoard = Globals.targetPoint == -1;
    tp->label =
        noWrap(label(target, "Label", "", {48, pal::mutedText, false, ui::TextAnchor::MiddleRight},
                     {300, 70}, {-200, 0, 0}))
            ->refAs<ui::Text>();
    tp->score = noWrap(label(target, "Score", "", {56, pal::accent, true}, {160, 70}, {30, 0, 0}))
                    ->refAs<ui::Text>();
    if (!newBoard) label(target, "By", "by", {48, pal::mutedText}, {70, 70}, {140, 0, 0});
    tp->playerame =
        noWrap(label(target, "Player", "", {52, pal::white, true, ui::TextAnchor::MiddleLeft},
                     {240, 70},
                     // "New Board" reads as two words; "Best score 240 by Ana" as one line.
                     newBoard ? Vec3{80, 0, 0} : Vec3{300, 0, 0}))
            ->refAs<ui::Text>();

    script.wordsFoundTxt =
        noWrap(label(area, "WordsFound", "", {52, pal::white, true, ui::TextAnchor::MiddleRight},
                     {400, 80}, fromTop(1020, 262)))
            ->refAs<ui::Text>();
    // Seven lengths of words do not fit one line: the counts wrap onto a second.
    script.wordsLeftTxt = label(area, "WordsLeft", "", {48, pal::mutedText}, {1200, 120},
                                fromTop(kCentreX, kWordsLeftY))
                              ->refAs<ui::Text>();
}

// Every board word as a hidden row, read left to right then down, in a viewport that
// scrolls when they do not all fit.
void buildWordArea(Object* area, Script& script) {
    // Each step inwards leaves a margin: the frame is 1210 wide, the viewport 1190 and the rows
    // 1150.
    const Vec2 size{kWordsWidth, kWordsHeight};
    Object* frame = nodeTop(area, "WordsFrame", {kCentreX, kWordsTop + kWordsHeight / 2}, size);
    image(frame, ui::Sprite::roundedRect(size, 0.05f, kGlassPanel));
    const Vec2 view{size.x - 20, size.y - 20};
    auto* wa = ScrollArea::create<WordRowsArea>(frame, "WordsViewport", {}, view);
    // Rows clear of the frame's rounded ends.
    layoutWordRows(*wa, Globals.words, {view.x - 40, view.y});
    script.wordArea = wa->refAs<WordRowsArea>();
}

// A titled frame holding a recycling list; returns the list's viewport.
Object* listFrame(Object* parent, const char* name, const char* title, float top, float height) {
    // The title and list positions follow from the height. For 620, the title covers 225 to 295
    // above the frame's centre, and the 500-high viewport, shifted down by 45, runs from 205 to
    // -295, leaving 15 to the frame's lower edge.
    Object* frame = nodeTop(parent, name, {kCentreX, top + height / 2}, {1180, height});
    image(frame, ui::Sprite::roundedRect({1180, height}, 0.05f, kGlassPanel));
    label(frame, "Title", title, {52, pal::white, true}, {1100, 70}, {0, height / 2 - 50, 0});
    const Vec2 view{1120, height - 120};
    Object* viewport = node(frame, "list", {0, -45, 0}, view);
    image(viewport, ui::Sprite::plain(view, pal::clear), true);
    return viewport;
}

void buildResultPanel(Object* screen, Script& script) {
    const auto self = script.refAs<Script>();
    Object* panel = fill(screen, "ResultPanel");
    image(panel,
          ui::Sprite::gradient({kLayoutWidth, kLayoutHeight}, pal::backgroundTop,
                               pal::backgroundBottom),
          true);
    script.resultPanel = panel->ref();

    // The player's result.
    const Vec2 cardSize{1180, 620};
    // The blocks of the panel are stacked by fixed numbers: card 240 to 860, ranking 900 to 1520,
    // missed words 1528 to 1652, board words 1660 to 2340, then the buttons around 2500. Making
    // one taller means moving those below it.
    Object* card = nodeTop(panel, "ResultCard", {kCentreX, 240 + cardSize.y / 2}, cardSize);
    image(card, ui::Sprite::roundedRect(cardSize, 0.06f, pal::panel, 0.2f));
    // Here y counts down from the card's top edge to the middle of the line, so 62 becomes 310 -
    // 62 = 248 above the card's centre. All lines start empty and on a single line.
    auto line = [&](const char* name, float y, LabelStyle style, float height = 80) {
        return noWrap(label(card, name, "", style, {1100, height}, {0, cardSize.y / 2 - y, 0}))
            ->refAs<ui::Text>();
    };
    script.resultTitle = line("Title", 62, {76, pal::letterPurple, true}, 100);
    // Loading and Place share the same band of the card, 120 to 200 and 100 to 210, so their texts
    // would overlap if both were filled at once.
    script.resultLoading = line("Loading", 160, {52, pal::letterPurple.withAlpha(0.6f)}, 80);
    script.resultPlace = line("Place", 155, {88, pal::letterBrown, true}, 110);
    script.resultScore = line("Score", 245, {64, pal::letterPurple, true});
    script.resultWords = line("Words", 318, {52, pal::letterPurple});
    script.resultKeyword = line("Keyword", 384, {52, pal::letterGreen, true});
    script.resultRecord = line("Record", 462, {48, pal::letterBrown, true}, 110);
    // The record line is the exception to noWrap: its 110 units of height leave room for a second
    // line.
    if (auto* t = script.resultRecord.get()) t->setWrap(true);
    script.resultCoins = line("Coins", 550, {50, pal::letterGreen, true});

    // The game ranking.
    Object* rankView = listFrame(panel, "RankFrame", "Game ranking", 900, 620);
    // listFrame returns the inner viewport; its parent is the whole frame, title included, and
    // that is what the script receives.
    script.rankFrame = rankView->parent()->ref();
    auto* rankFiller = rankView->addComponent<ContentFillerGameRank>();
    rankFiller->listItemTemplate = engine::Template::named(kClassicRankRowTemplate);
    auto* rankList = rankView->addComponent<ui::RecyclingListView>();
    rankList->rowHeight = kRankRowHeight;
    rankList->spacing = kRankRowSpacing;
    rankList->setFiller(rankFiller);
    script.rankList = rankList->refAs<ui::RecyclingListView>();

    // What the winner found that the player did not, in two lines at most.
    auto* missed =
        label(panel, "MissedWords", "", {48, pal::white}, {1140, 124}, fromTop(kCentreX, 1590));
    script.resultMissed = missed->refAs<ui::Text>();

    // The board's words, the found ones ticked.
    Object* wordView = listFrame(panel, "WordListFrame", "Words of this board", 1660, 680);
    script.wordListFrame = wordView->parent()->ref();
    auto* wordFiller = wordView->addComponent<ContentFillerWord2020>();
    wordFiller->listItemTemplate = engine::Template::named(kWordListItemTemplate);
    auto* wordList = wordView->addComponent<ui::RecyclingListView>();
    // Rows repeat every 132 units, so the 560-high viewport shows four full rows and the top 32
    // units of a fifth, a hint that the list goes on.
    wordList->rowHeight = 120;
    wordList->spacing = 12;
    wordList->setFiller(wordFiller);
    script.wordList = wordList->refAs<ui::RecyclingListView>();

    // The three buttons fill the row with gaps of 20: 35 to 575, 595 to 875 and 895 to 1165.
    script.nextButton = button(panel, "NextButton", Script::kNextTxt, fromTop(305, 2500),
                               {540, 190}, kPrimary, call(self, &Script::onNextClick))
                            ->refAs<ui::Button>();
    button(panel, "ShareButton", "Share", fromTop(735, 2500), {280, 190}, kSecondary, [self] {
        SoundManager::playIfPresent(&SoundManager::buttonClick);
        // Score, place and found words are read at the moment of the press, not when the panel is
        // built. A result without a place is passed on as 0.
        if (auto* s = self.get())
            shareResult({"contest", s->result.score, s->result.place.value_or(0),
                         longestOf(Globals.foundWords)});
    });
    script.homeButton = button(panel, "HomeButton", Script::kHomeTxt, fromTop(1030, 2500),
                               {270, 190}, kSecondary, call(self, &Script::onHomeClick))
                            ->refAs<ui::Button>();
    // Switched off only after all children exist and the script holds its refs to them.
    panel->setActive(false);
}

}  // namespace

void buildContestScene() {
    enablePointerEvents();
    registerWidgetTemplates();
    registerBoardTemplates();
    registerClassicEndTemplates();
    registerStartTemplates();
    createSoundManager();
    Object* canvas = ui::createCanvas("Game2020Canvas");
    canvas->setTag("canvas");
    background(canvas);
    Object* screen = fill(canvas, "ContestScene");
    screen->addComponent<REST2020>();
    auto* script = screen->addComponent<Script>();
    script->CountdownTemplate = engine::Template::named(kCountdownDialogTemplate);

    // The play phase. The top bar comes after it, so the stars that fly to the points pass
    // over everything else.
    Object* area = fill(screen, "PlayArea");
    // Everything created under this object can be handled as one through the ref; the result panel
    // and the top bar are its siblings and stay unaffected.
    script->playArea = area->ref();
    buildInfoStrip(area, *script);
    buildWordArea(area, *script);
    createHintRow(area, fromTop(kCentreX, 990));
    // The button is found by name, so this has to follow createHintRow; if the name is not found,
    // the script's ref stays unset.
    if (Object* hb = area->findInChildren("HintButton")) script->hintButton = hb->ref();
    createGuessRow(area, fromTop(kCentreX, 1150));
    // The board comes before the twist button, which takes it as an argument.
    bordController* board = createBoard(area, {0, -430, 0}, false);
    if (Object* twist = createTwistButton(area, fromTop(kCentreX, 2525), board))
        script->twistButton = twist->ref();

    // The result panel fills the screen over the play area, and the bar, built last, stays visible
    // above both; the result card starts at 240 to keep clear of it.
    buildResultPanel(screen, *script);
    buildTopBar(screen, *script);
}

}  // namespace game::scenes
