#include "game/scenes/ClassicGameScene.h"

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/classic/CLFoundWordsList.h"
#include "game/classic/CLGuessLetterController.h"
#include "game/classic/CLTouchLetterScript.h"
#include "game/classic/CLwordListScript.h"
#include "game/classic/CLwordlistLetterScript.h"
#include "game/classic/ClassicGameSceneScript.h"
#include "game/classic/ClassicGameSceneScriptUntimed.h"
#include "game/scenes/ClassicTemplates.h"
#include "game/scenes/SceneKit.h"
#include "game/start/BackKey.h"
#include "game/state/Globals.h"
#include "game/widgets/Palette.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/zeminbarscaler.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Layout of the level, in units from the top of the screen.
constexpr float kBarY = 110;  // centre of the top bar
constexpr float kBarHeight = 140;
constexpr float kGridTop = 300;  // the word grid
constexpr float kCell = 140, kCellPitch = 150;
constexpr float kInfoY = 1320;    // the info strip, right above the guess row
constexpr float kSliderY = 1410;  // the letter slider
constexpr float kGuessY = 1550;   // the guess row
constexpr float kRackY = 1990;    // centre of the ring of keys
constexpr float kRackDx = 250, kRackDy = 215, kKey = 210;
constexpr float kButtonsY = 2480;  // clear, submit, hint

const ui::Color kPill = ui::Color(1, 1, 1, 0.12f);
constexpr float kStorePill = 260;  // the coin pill (in the timed level the store's way in)
const ui::Color kGlass = ui::Color(1, 1, 1, 0.14f);

// A rounded pill of the top bar.
Object* pill(Object* parent, std::string name, float centreX, float width) {
    Object* o = nodeTop(parent, std::move(name), {centreX, kBarY}, {width, kBarHeight});
    image(o, ui::Sprite::roundedRect({width, kBarHeight}, 0.5f, kPill));
    return o;
}

ButtonStyle amber(int textSize) {
    return {pal::accent, pal::onAccent, textSize};
}

void buildTopBar(Object* screen, ClassicLevelScript& script, bool timed) {
    // One layer for the bar, drawn after every panel of the level: the rewards that fly to
    // its counters travel inside it and stay in view all the way.
    Object* canvas = fill(screen, ClassicLevelScript::kTopBarName);
    // Back: the level script binds its press when the scene starts.
    bindBackKey(button(canvas, "backButton", "\u2190", fromTop(85, kBarY), {140, 140},
                       {pal::panel, pal::letterPurple, 80, 0.18f, true}));

    if (timed) {
        // Wide enough for the last of ten rounds, "10-10", on one line.
        Object* round = pill(canvas, "RoundBox", 263, 204);
        label(round, "Caption", "Round", {48, pal::mutedText}, {194, 60}, {0, 36, 0});
        auto* roundTxt =
            label(round, "RoundText", "", {60, pal::white, true}, {194, 80}, {0, -22, 0});
        roundTxt->setWrap(false);
        if (auto* timedScript = dynamic_cast<ClassicGameSceneScript*>(&script))
            timedScript->RoundTxt = roundTxt->refAs<ui::Text>();
    }

    if (timed) {
        Object* clock = pill(canvas, "TimerBox", 717, 240);
        countdownLabel(clock, {230, 100}, Globals.CLBoardTime);
    } else {
        Object* relaxed = pill(canvas, "TimerBox", 623, 240);
        label(relaxed, "Caption", "No timer", {48, pal::mutedText, true}, {240, 100});
    }

    // Coins; in the timed level the coin pill is also the way into the store.
    const float coinsX = timed ? 973 : 927;
    Object* coins = nullptr;
    if (timed) {
        auto* store = button(canvas, "StoreButton", "", fromTop(coinsX, kBarY),
                             {kStorePill, kBarHeight}, {kPill, pal::white, 60, 0.5f});
        ui::bindClick(*store, script, &ClassicGameSceneScript::onBuyClick);
        coins = &store->object();
        // The store's "+" rides on the pill's upper right corner, leaving the pill's middle
        // to the balance.
        Object* plus = node(coins, "Plus", {kStorePill / 2 - 24, kBarHeight / 2 - 24, 0}, {56, 56});
        image(plus, ui::Sprite::circle(56, pal::accent));
        label(plus, "Text", "+", {48, pal::onAccent, true}, {56, 56});
    } else {
        coins = pill(canvas, "CoinsBox", coinsX, kStorePill);
    }
    const float coinsWidth = kStorePill;
    Object* coin = node(coins, "CoinIcon", {-coinsWidth / 2 + 46, 0, 0}, {70, 70});
    image(coin, ui::Sprite::circle(70, pal::accent));
    label(coin, "Text", "c", {48, pal::onAccent, true}, {70, 70});
    // The balance takes the pill right of the coin: four figures fit.
    const float textWidth = coinsWidth - 100;
    auto* coinsTxt =
        label(coins, "CoinsText", std::to_string(Globals.coins), {56, pal::white, true},
              {textWidth, 100}, {-coinsWidth / 2 + 86 + textWidth / 2, 0, 0});
    coinsTxt->setWrap(false);
    coinsTxt->object().setTag("tg_coins");

    auto* settings = button(canvas, "SettingsButton", "\u2699", fromTop(1180, kBarY), {140, 140},
                            {pal::panel, pal::letterPurple, 84, 0.18f, true});
    ui::bindClick(*settings, script, &ClassicLevelScript::onSettingClick);

    // The points pill opens the list of the words found so far. It comes last in the bar, so
    // the stars that fly into its counter pass over the bar's other pills too.
    Object* points = pill(canvas, "PointsBox", timed ? 481 : 329, 220);
    ui::bindClick(*points->addComponent<ui::Button>(), script, &ClassicLevelScript::showFoundWords);
    points->getComponent<ui::Image>()->setRaycastTarget(true);
    Object* star = node(points, "PointsStar", {-64, 0, 0}, {76, 76});
    image(star, ui::Sprite::star(76, pal::accent));
    auto* pointsTxt =
        label(points, "PointsText", "0", {60, pal::white, true}, {140, 100}, {36, 0, 0});
    pointsTxt->setWrap(false);
    pointsTxt->object().setTag("tg_points");

    // The bar itself: a strip under the buttons and pills that zeminbarscaler stretches by
    // 1.1 (more on no screen: the stretch is capped there). The pieces stay out of the strip
    // and are drawn at their own size: the six of them fill the width of the screen, and at
    // 1.1 times their size they would overlap.
    constexpr float kStretch = 1.1f;
    const Vec2 barSize{kLayoutWidth / kStretch, kBarHeight + 40};
    Object* bar = nodeTop(canvas, "TopBarGround", {kLayoutWidth / 2, kBarY}, barSize);
    image(bar, ui::Sprite::roundedRect(barSize, 0.5f, ui::Color(1, 1, 1, 0.06f)));
    bar->setSiblingIndex(0);
    bar->addComponent<zeminbarscaler>();
}

void buildInfoStrip(Object* canvas, ClassicLevelScript& script) {
    Object* strip = nodeTop(canvas, "InfoImage", {632.5f, kInfoY}, {1100, 100});
    auto* img = image(strip, ui::Sprite::roundedRect({1100, 100}, 0.5f, pal::panel, 0.2f));
    label(strip, "Text", "", {58, pal::letterPurple, true}, {1060, 100});
    auto p = strip->localPosition();
    strip->setLocalPosition({ClassicLevelScript::kInfoHiddenX, p.y, p.z});
    script.InfoImage = img->refAs<ui::Image>();
}

void buildGrid(Object* canvas) {
    const int rows = Globals.ROWS, cols = Globals.COLS;
    const float width = cols * kCellPitch - (kCellPitch - kCell);
    const float height = rows * kCellPitch - (kCellPitch - kCell);
    Object* grid =
        nodeTop(canvas, "wordlist_bg", {632.5f, kGridTop + height / 2}, {width + 40, height + 40});
    image(grid, ui::Sprite::roundedRect({width + 40, height + 40}, 0.06f,
                                        pal::backgroundTop.withAlpha(0.45f)));
    grid->addComponent<CLwordListScript>();

    const ui::Sprite revealed =
        ui::Sprite::roundedRect({kCell, kCell}, 0.18f, pal::panel, 0.3f).named("cell-revealed");
    const ui::Sprite hidden =
        ui::Sprite::roundedRect({kCell, kCell}, 0.18f, pal::hiddenCell, 0.3f).named("cell-hidden");
    const engine::Template star = engine::Template::named(kClassicStarTemplate);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int id = r * cols + c;
            const Vec3 local{-width / 2 + kCell / 2 + c * kCellPitch,
                             height / 2 - kCell / 2 - r * kCellPitch, 0};
            Object* cell = node(grid, "Cell" + std::to_string(id), local, {kCell, kCell});
            cell->setTag(CLwordListScript::kCellTag);
            image(cell, hidden);
            auto* letter =
                label(cell, "Letter", "", {104, pal::letterPurple, true}, {kCell, kCell});
            auto* script = cell->addComponent<CLwordlistLetterScript>();
            script->id = id;
            script->tx = letter->refAs<ui::Text>();
            script->stateSprites = {revealed, hidden};
            script->starTemplate = star;
        }
    }
}

void buildSlider(Object* canvas, ClassicLevelScript& script) {
    constexpr Vec2 size{1000, 44};
    Object* track = nodeTop(canvas, "SliderTrack", {632.5f, kSliderY}, size);
    image(track, ui::Sprite::roundedRect(size, 0.5f, pal::backgroundTop.withAlpha(0.8f)));
    Object* bar = node(track, "letterslider", {}, size);
    auto* fillImg = image(bar, ui::Sprite::roundedRect(size, 0.5f, pal::accent));
    fillImg->setFillMethod(ui::FillMethod::Horizontal);
    fillImg->setFillOrigin(ui::FillOrigin::Left);
    fillImg->setFillAmount(ClassicLevelScript::kSliderStartFill);
    script.letterslider = fillImg->refAs<ui::Image>();
    // Four notches: every fifth of the bar is one accepted word.
    for (int i = 1; i <= 4; ++i) {
        Object* notch =
            node(track, "Notch" + std::to_string(i),
                 {-size.x / 2 + size.x * static_cast<float>(i) / 5.0f, 0, 0}, {6, size.y});
        image(notch, ui::Sprite::plain({6, size.y}, pal::backgroundTop.withAlpha(0.7f)));
    }
}

CLGuessLetterController* buildGuessRow(Object* canvas) {
    constexpr float slot = 150, gap = 20;
    Object* row = nodeTop(canvas, "GuessLetters", {632.5f, kGuessY}, {6 * slot + 5 * gap, 180});
    auto* guess = row->addComponent<CLGuessLetterController>();
    for (int i = 0; i < 6; ++i) {
        const Vec3 local{-(5 * (slot + gap)) / 2 + i * (slot + gap), 0, 0};
        Object* s = node(row, "Slot" + std::to_string(i), local, {slot, 170});
        image(s, ui::Sprite::roundedRect({slot, 170}, 0.18f, kGlass));
        auto* t =
            label(s, "Text", CLGuessLetterController::kEmpty, {110, pal::white, true}, {slot, 170});
        guess->letters[static_cast<std::size_t>(i)] = t->refAs<ui::Text>();
    }
    return guess;
}

void buildRack(Object* canvas, ClassicLevelScript& script, CLGuessLetterController* guess) {
    Object* rack =
        nodeTop(canvas, "Rack", {632.5f, kRackY}, {2 * kRackDx + kKey, 2 * kRackDy + kKey});
    // Clockwise from the top left.
    const Vec3 places[6] = {
        {-kRackDx / 2, kRackDy, 0}, {kRackDx / 2, kRackDy, 0},   {kRackDx, 0, 0},
        {kRackDx / 2, -kRackDy, 0}, {-kRackDx / 2, -kRackDy, 0}, {-kRackDx, 0, 0}};
    const auto row = guess->refAs<CLGuessLetterController>();
    for (int i = 0; i < 6; ++i) {
        auto* b = button(rack, "Key" + std::to_string(i), "", places[i], {kKey, kKey},
                         {pal::panel, pal::letterPurple, 120, 0.18f, true});
        Object& key = b->object();
        key.setTag("tg_cltouchletter");
        auto* k = key.addComponent<CLTouchLetterScript>();
        k->id = i;
        if (auto* t = key.findChild("Text")) k->t = t->getComponent<ui::Text>()->refAs<ui::Text>();
        // Each key's press hides the key and writes the key's letter into the guess row.
        k->pressed = [row](const std::string& letter) {
            if (auto* g = row.get()) g->Add(letter);
        };
        ui::bindClick(*b, *k, &CLTouchLetterScript::click);
    }
    auto* mix = button(rack, "MixButton", "Mix", {}, {150, 150},
                       {pal::hiddenCell, pal::white, 52, 0.18f, true});
    ui::bindClick(*mix, script, &ClassicLevelScript::mixClicked);
}

void buildControls(Object* canvas, ClassicLevelScript& script) {
    auto* clear = button(canvas, "ClearButton", "Clear", fromTop(170, kButtonsY), {260, 180},
                         {pal::danger, pal::white, 62});
    ui::bindClick(*clear, script, &ClassicLevelScript::clearClicked);
    auto* submit =
        button(canvas, "SubmitButton", "Submit", fromTop(632.5f, kButtonsY), {460, 200}, amber(76));
    ui::bindClick(*submit, script, &ClassicLevelScript::submitClicked);
    auto* hint = button(canvas, "HintButton", "Hint", fromTop(1095, kButtonsY), {260, 180},
                        {pal::panel, pal::letterPurple, 62});
    ui::bindClick(*hint, script, &ClassicLevelScript::HintClicked);
    script.HintButton = hint->refAs<ui::Button>();
    Object* badge = node(&hint->object(), "HintBadge", {100, 75, 0}, {90, 90});
    image(badge, ui::Sprite::circle(90, pal::accent, 0.25f));
    auto* count = label(badge, "HintCount", "0", {56, pal::onAccent, true}, {90, 90});
    script.remainingHintText = count->refAs<ui::Text>();
}

// The list of found words: a dimmed full screen that closes on a tap, with the list on a
// panel. Hidden until the points pill is pressed.
void buildFoundWords(Object* canvas, ClassicLevelScript& script) {
    Object* overlay = fill(canvas, "FoundWords");
    image(overlay, ui::Sprite::plain({kLayoutWidth, kLayoutHeight}, pal::black.withAlpha(0.55f)),
          true);
    auto* list = overlay->addComponent<CLFoundWordsList>();
    auto* close = overlay->addComponent<ui::Button>();
    ui::bindClick(*close, *list, &CLFoundWordsList::hide);
    constexpr Vec2 size{1120, 1800};
    Object* panel = nodeTop(overlay, "Panel", {632.5f, 1300}, size);
    image(panel, ui::Sprite::roundedRect(size, 0.05f, pal::panel, 0.2f));
    label(panel, "Title", CLFoundWordsList::kTitle, {72, pal::letterPurple, true}, {1040, 120},
          {0, size.y / 2 - 100, 0});
    // Room for about thirty lines: a level's whole word list fits, three words a line.
    auto* text =
        label(panel, "List", "", {52, pal::backgroundTop}, {1040, size.y - 380}, {0, -10, 0});
    text->setAlignment(ui::TextAnchor::UpperCenter);
    label(panel, "Close", CLFoundWordsList::kCloseHint, {48, pal::letterPurple}, {1040, 80},
          {0, -size.y / 2 + 130, 0});
    list->listText = text->refAs<ui::Text>();
    script.foundWordsList = list->refAs<CLFoundWordsList>();
    overlay->setActive(false);
}

template <class Script>
void buildLevel(const char* canvasName, bool timed) {
    enablePointerEvents();
    registerWidgetTemplates();
    registerClassicTemplates();
    createSoundManager();

    Object* canvas = ui::createCanvas(canvasName);
    background(canvas);
    auto* script = canvas->addComponent<Script>();
    script->topInfoTemplate = engine::Template::named(widgetTemplates::kTopInfo);
    script->SettingScreen = engine::Template::named(kClassicSettingsTemplate);
    if constexpr (std::is_same_v<Script, ClassicGameSceneScript>) {
        script->VertDialogTemplate = engine::Template::named(widgetTemplates::kDialog);
        script->BuyScreen = engine::Template::named(kClassicStoreTemplate);
    }

    // Back to front: the panels, the sliding info strip over them, the top bar with the
    // counters the rewards fly to, and the found-words list in front of everything.
    buildGrid(canvas);
    buildSlider(canvas, *script);
    CLGuessLetterController* guess = buildGuessRow(canvas);
    buildRack(canvas, *script, guess);
    buildControls(canvas, *script);
    buildInfoStrip(canvas, *script);
    buildTopBar(canvas, *script, timed);
    buildFoundWords(canvas, *script);
}

}  // namespace

void buildClassicGame() {
    buildLevel<ClassicGameSceneScript>("ClassicGameCanvas", true);
}

void buildClassicGameUntimed() {
    buildLevel<ClassicGameSceneScriptUntimed>("ClassicGameUntimedCanvas", false);
}

}  // namespace game::scenes
