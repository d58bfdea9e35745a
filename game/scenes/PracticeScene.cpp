/*
 * Builds the practice game's screen around one SoloGameSceneScript on the canvas. The script is
 * added first because its rules supply the goal text and the countdown's seconds; the builders
 * then store refs to the labels, rows and panels in its fields and bind the buttons to its
 * methods. The words are read from Globals while building, so the board must be in the shared
 * state beforehand. The result panel and the word list are built complete but hidden.
 */
#include "game/scenes/PracticeScene.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardLook.h"
#include "game/board/WordRowsArea.h"
#include "game/board/hintwordcontrollerSolo.h"
#include "game/board/wordScript.h"
#include "game/practice/ScrollArea.h"
#include "game/practice/SoloGameSceneScript.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/PracticeLayout.h"
#include "game/scenes/SceneKit.h"
#include "game/state/Globals.h"
#include "game/widgets/Palette.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"

namespace game::scenes {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using engine::Vec2;
using practice::SoloGameSceneScript;

namespace {

const ButtonStyle kAmber{pal::accent, pal::onAccent, 64};
const ButtonStyle kPlain{pal::hiddenCell, pal::white, 64};

// For a minimum of 100 points the text is "Goal: 100 points", with " + the longest word" added for
// a learner. It is fixed here, while the found count starts empty and is reached through the
// script's ref.
void buildGoal(Object* canvas, SoloGameSceneScript& script) {
    const bool learner = script.rules().learner();
    const std::string goal = "Goal: " + std::to_string(script.rules().minScore()) + " points" +
                             (learner ? " + the longest word" : "");
    // The learner's goal takes two lines, above the word rows.
    label(canvas, "GoalText", goal, {52, pal::mutedText, true, ui::TextAnchor::MiddleLeft},
          {820, 130}, fromTop(470, practiceLayout::kGoalY));
    auto* found =
        label(canvas, "FoundText", "", {52, pal::white, true, ui::TextAnchor::MiddleRight},
              {360, 90}, fromTop(1035, practiceLayout::kGoalY));
    script.foundText = found->refAs<ui::Text>();
}

// The panel over the guess row and the board once the game is over.
void buildResultPanel(Object* canvas, SoloGameSceneScript& script) {
    // From the hint row down to the bottom: the rows of the board stay in view above it.
    constexpr Vec2 size{1180, 1760};
    // Spans 910 to 2670 from the top. The word rows' area ends at 620 + 270 = 890, so it stays
    // uncovered; a taller panel or a lower area would break that. The children's positions are
    // relative to the panel's centre.
    Object* panel = nodeTop(canvas, "ResultPanel", {632.5f, 1790}, size);
    // Takes presses itself, so that they do not reach the guess row and board beneath.
    image(panel, ui::Sprite::roundedRect(size, 0.06f, pal::panel, 0.25f), true);
    image(node(panel, "Star", {0, 560, 0}, {220, 220}), ui::Sprite::star(220, pal::accent));
    // Two lines of title: "Time is Up. Level Failed!" does not fit one.
    script.resultTitle =
        label(panel, "Title", "", {84, pal::letterPurple, true}, {1100, 200}, {0, 350, 0})
            ->refAs<ui::Text>();
    script.resultScore =
        label(panel, "Score", "", {64, pal::backgroundTop, true}, {1100, 100}, {0, 200, 0})
            ->refAs<ui::Text>();
    script.resultMessage =
        label(panel, "Message", "", {54, pal::danger, true}, {1060, 170}, {0, 50, 0})
            ->refAs<ui::Text>();
    // The caption doubles as the title of the word list this button opens. The three buttons stand
    // 210 apart and are 170 high, leaving 40 between them.
    auto* results =
        button(panel, "ResultsButton", Globals.soloResults, {0, -130, 0}, {760, 170}, kAmber);
    ui::bindClick(*results, script, &SoloGameSceneScript::onResultsClick);
    auto* again = button(panel, "PlayAgainButton", "Play again", {0, -340, 0}, {760, 170}, kAmber);
    ui::bindClick(*again, script, &SoloGameSceneScript::onPlayAgainClick);
    auto* home = button(panel, "HomeButton", "Home", {0, -550, 0}, {760, 170}, kPlain);
    ui::bindClick(*home, script, &SoloGameSceneScript::onHomeClick);
    script.resultPanel = panel->ref();
    // Hidden last, once its parts are in place and the script has its ref to show it by.
    panel->setActive(false);
}

// The list of every word of the board with the found ones ticked, over the whole screen.
void buildWordList(Object* canvas, SoloGameSceneScript& script) {
    // The dimmer covers the whole canvas and takes presses, so neither the board nor the result
    // panel reacts while the list is open.
    Object* overlay = fill(canvas, "WordList");
    image(overlay, ui::Sprite::plain({kLayoutWidth, kLayoutHeight}, pal::black.withAlpha(0.6f)),
          true);
    constexpr Vec2 size{1180, 2460};
    Object* panel = nodeTop(overlay, "Panel", {632.5f, 1366}, size);
    image(panel, ui::Sprite::roundedRect(size, 0.04f, pal::backgroundTop), true);
    label(panel, "Title", Globals.soloResults, {80, pal::white, true}, {1100, 130},
          {0, size.y / 2 - 100, 0});
    // Within the panel the area runs from 1035 down to -995, between the title, which ends at
    // 1065, and the close button, which begins at -1045. The items are not made here: the script
    // gets the area, the item template and the two marks.
    auto* area = practice::ScrollArea::create(panel, "Items", {0, 20, 0}, {1120, 2030});
    auto* close = button(panel, "CloseButton", Globals.backTxt, {0, -size.y / 2 + 110, 0},
                         {600, 150}, kAmber);
    ui::bindClick(*close, script, &SoloGameSceneScript::onCloseWordListClick);
    // The overlay rather than the inner panel, so that hiding the list removes the dimmer with it.
    script.wordList = overlay->ref();
    script.wordListArea = area->refAs<practice::ScrollArea>();
    // Looked up by name, so the template has to be registered before this point.
    script.listItemTemplate = engine::Template::named(kWordListItemTemplate);
    script.foundSprite = board::look::foundMark();
    script.notFoundSprite = board::look::notFoundMark();
    overlay->setActive(false);
}

}  // namespace

void buildPracticeScene() {
    enablePointerEvents();
    registerBoardTemplates();
    createSoundManager();

    Object* canvas = ui::createCanvas("gameSoloCanvas");
    background(canvas);
    // Must come before the builders below: buildGoal reads the rules from it at once, and the top
    // bar needs its seconds.
    auto* script = canvas->addComponent<SoloGameSceneScript>();

    // Back to front: the rows and the board, the top bar the stars fly to, the panels.
    buildGoal(canvas, *script);
    // Centre and size of the area: it covers 350 to 890 from the top. Rows that do not fit at the
    // smallest readable scale are scrolled.
    script->wordRows =
        buildWordRows(canvas, Globals.words, {632.5f, 620}, {1200, 540})->refAs<WordRowsArea>();
    script->hintRow = createSoloHintRow(canvas, fromTop(632.5f, practiceLayout::kHintY))
                          ->refAs<hintwordcontrollerSolo>();
    Object* twist = nullptr;
    buildBoardBlock(canvas, &twist);
    script->twistButton = twist->ref();

    // The empty title would show just when the rules give negative seconds, since the middle pill
    // then holds a label instead of a countdown.
    PracticeTopBar bar = buildPracticeTopBar(canvas, script->rules().seconds(), "", true);
    ui::bindClick(*bar.back->getComponent<ui::Button>(), *script,
                  &SoloGameSceneScript::onHomeClick);
    script->pointsText = bar.points;
    script->coinsText = bar.coins;
    // Null when the game has no countdown; the script's timer ref then stays unset.
    if (bar.timer) script->timer = bar.timer->refAs<TimerController>();
    script->frozenTime = bar.frozenTime;

    buildResultPanel(canvas, *script);
    // Built after the result panel so that it is drawn over it, as the list is opened from that
    // panel.
    buildWordList(canvas, *script);
}

}  // namespace game::scenes
