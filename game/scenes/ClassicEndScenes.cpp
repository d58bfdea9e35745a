/*
 * Lays out the four end screens of the classic game from shared helpers. Each build function
 * starts with screen(), which sets up the canvas and returns the script on it. The helpers then
 * create labels and images and store handles to them in that script's fields, while buttons call
 * back into its methods. Positions count downwards from the top of the canvas, and pointsTable
 * returns its lower edge, so the buttons below follow the number of lines. The game end replaces
 * the table with a player's card, a leaderboard and a share button.
 */
#include "game/scenes/ClassicEndScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "game/classic/ClassicGameEnd.h"
#include "game/classic/ClassicLevelEndFail.h"
#include "game/classic/ClassicLevelEndSuccess.h"
#include "game/classic/ClassicLevelEndUntimed.h"
#include "game/classic/ContentFillerCLRank.h"
#include "game/net/REST2020.h"
#include "game/scenes/LevelWordsPanel.h"
#include "game/scenes/RankRow.h"
#include "game/scenes/SceneKit.h"
#include "game/services/ResultShare.h"
#include "game/start/BackKey.h"
#include "game/state/Globals.h"
#include "game/widgets/Palette.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using engine::Ref;
using engine::Vec2;

// Lines are 110 high, which leaves a gap of 20 between them.
constexpr float kLinePitch = 130;
// Where the title, the round text and the progress bar sit on the level end screens, and on
// the game end, which needs the room for its leaderboard.
struct Header {
    // Centres of the three elements, measured from the top of the canvas.
    float title, round, bar;
};
constexpr Header kLevelHeader{300, 470, 560};
// The bar is 48 high, so centred at 470 it ends at 494, and the player's card can start at 540.
constexpr Header kGameEndHeader{230, 380, 470};

const ui::Color kStripe = ui::Color(1, 1, 1, 0.06f);

const ButtonStyle kPrimary{pal::accent, pal::onAccent, 72};
const ButtonStyle kSecondary{pal::panel, pal::letterPurple, 60};

// A click listener that calls `op` on the script while it exists.
template <class Script, class Owner>
std::function<void()> call(Script& script, void (Owner::*op)()) {
    // Script and Owner are separate parameters because a pointer to an inherited method has the
    // base class in its type. The listener holds a Ref, so a press after the script is gone does
    // nothing.
    const Ref<Script> self = script.template refAs<Script>();
    return [self, op] {
        if (auto* s = self.get()) (s->*op)();
    };
}

// The canvas, background, request runner and script of an end screen.
template <class Script>
Script& screen(const char* canvasName) {
    // The templates are registered before a build function looks up the top info or the rank row
    // by name.
    enablePointerEvents();
    registerWidgetTemplates();
    registerClassicEndTemplates();
    createSoundManager();
    Object* canvas = ui::createCanvas(canvasName);
    background(canvas);
    // The request runner goes onto the canvas before the script, so it is already on the same
    // object when the script arrives. The returned reference lives as long as that canvas, and
    // callers get the canvas back through object().
    canvas->addComponent<REST2020>();
    return *canvas->addComponent<Script>();
}

void title(Object* canvas, const std::string& text, ui::Color color, float y) {
    label(canvas, "Title", text, {104, color, true}, {1150, 160}, fromTop(kCentreX, y));
}

// "Round 3-10" and the progress bar under it.
template <class Script>
void roundAndProgress(Object* canvas, Script& script, Header at, Object** track = nullptr) {
    // The script type must have the fields rounds and progress. The untimed screen doesn't call
    // this helper and shows a subtitle in the round's place.
    script.rounds = label(canvas, "RoundText", "Round", {60, pal::white, true}, {1000, 90},
                          fromTop(kCentreX, at.round))
                        ->template refAs<ui::Text>();
    constexpr Vec2 size{1000, 48};
    Object* bar = nodeTop(canvas, "progresszemin", {kCentreX, at.bar}, size);
    image(bar, ui::Sprite::roundedRect(size, 0.5f, pal::backgroundTop.withAlpha(0.8f)));
    Object* fillObj = node(bar, "progress", {}, size);
    auto* fillImg = image(fillObj, ui::Sprite::roundedRect(size, 0.5f, pal::accent));
    // The fill has the full size of the track and is revealed from the left by its fill amount:
    // 0.25 would show the left 250 of 1000 units. It starts at 0, an empty bar.
    fillImg->setFillMethod(ui::FillMethod::Horizontal);
    fillImg->setFillOrigin(ui::FillOrigin::Left);
    fillImg->setFillAmount(0);
    script.progress = fillImg->template refAs<ui::Image>();
    // Callers that need the track itself pass a pointer and get it here; the others leave it null.
    if (track) *track = bar;
}

// One line of the points table. The value member points at a field of the screen's script, which
// pointsTable fills with the handle of the new label.
struct Line {
    const char* name;     // object name of the value label
    const char* caption;  // what the line counts
    Ref<ui::Text>* value;
};

// The points table from `top`: one striped line per entry, then the total in large amber
// figures. Returns the table's lower edge.
float pointsTable(Object* canvas, float top, std::initializer_list<Line> lines,
                  Ref<ui::Text>& total) {
    // Each line adds 130, and the fixed 330 holds the margins, the total's caption and its
    // figures. Five lines give 650 + 330 = 980.
    const float height = static_cast<float>(lines.size()) * kLinePitch + 330;
    Object* panel =
        nodeTop(canvas, "PointsTable", {kCentreX, top + height / 2}, {kPanelWidth, height});
    image(panel, ui::Sprite::roundedRect({kPanelWidth, height}, 0.06f, kGlassPanel));
    // Inside the panel y counts upwards from its centre. With five lines the first sits at 490 -
    // 30 - 65 = 395, and after the loop y is -255, from where the total's caption and figures are
    // placed.
    float y = height / 2 - 30 - kLinePitch / 2;
    for (const Line& l : lines) {
        Object* row = node(panel, std::string(l.name) + "Line", {0, y, 0}, {kPanelWidth - 60, 110});
        image(row, ui::Sprite::roundedRect({kPanelWidth - 60, 110}, 0.3f, kStripe));
        // Caption and value are aligned to opposite sides, and their boxes end 490 left and right
        // of the centre, so the figures of all lines share one right edge.
        label(row, "Caption", l.caption, {58, pal::mutedText, false, ui::TextAnchor::MiddleLeft},
              {620, 100}, {-180, 0, 0});
        *l.value = label(row, l.name, "", {66, pal::white, true, ui::TextAnchor::MiddleRight},
                         {380, 100}, {300, 0, 0})
                       ->refAs<ui::Text>();
        y -= kLinePitch;
    }
    label(panel, "TotalCaption", "Total", {60, pal::mutedText, true}, {600, 80}, {0, y + 10, 0});
    // The total's box is as tall as its large figures.
    total = label(panel, "totalPts", "0", {150, pal::accent, true}, {900, 200}, {0, y - 120, 0})
                ->refAs<ui::Text>();
    return top + height;
}

// The given y is the button's centre, so a change of height moves both edges by half the
// difference.
ui::Button* wideButton(Object* canvas, const char* name, const char* caption, float y,
                       ButtonStyle style, std::function<void()> onClick, float height = 190) {
    return button(canvas, name, caption, fromTop(kCentreX, y), {900, height}, style,
                  std::move(onClick));
}

// ---------------------------------------------------------------- the leaderboard row

Object* buildClassicRankRow() {
    // The row is as wide as the leaderboard's viewport, which is also kPanelWidth - 40; the two
    // must change together.
    return scenes::buildRankRow(std::string(kClassicRankRowTemplate),
                                {kPanelWidth - 40, kRankRowHeight}, false);
}

// A caption over a value, for the player's card: the value's box is as tall as its figures,
// the caption sits right above it.
Ref<ui::Text> cardValue(Object* card, const char* name, const char* caption, engine::Vec3 at,
                        const std::string& value, int size = 72) {
    // The box is 1.32 times the figure size, rounded up, but at least 100. Size 110 gives 146,
    // while 72 and 64 both stay at 100.
    const float h = std::max(100.0f, std::ceil(static_cast<float>(size) * 1.32f));
    // The caption is 60 high, and the extra 30 puts its lower edge exactly on the value's upper
    // edge. For the rank at y 92 the caption's centre is 92 + 73 + 30 = 195.
    label(card, std::string(name) + "Caption", caption,
          {48, pal::letterPurple.withAlpha(0.7f), false}, {460, 60}, {at.x, at.y + h / 2 + 30, 0});
    return label(card, name, value, {size, pal::letterPurple, true}, {460, h}, at)
        ->refAs<ui::Text>();
}

}  // namespace

void registerClassicEndTemplates() {
    // Every end screen comes through here, so a name that is already registered is left alone.
    if (!engine::Template::named(kClassicRankRowTemplate).valid())
        engine::Template::add(std::string(kClassicRankRowTemplate), buildClassicRankRow);
}

void buildClassicLevelEndSuccess() {
    auto& s = screen<ClassicLevelEndSuccess>("ClassicLevelEndSuccessCanvas");
    Object* canvas = &s.object();
    s.topInfoTemplate = engine::Template::named(widgetTemplates::kTopInfo);
    title(canvas, "Level complete!", pal::accent, kLevelHeader.title);
    levelWordsButton(canvas);
    roundAndProgress(canvas, s, kLevelHeader);
    // Five lines put the lower edge at 680 + 980 = 1660, which places the two buttons at 1940 and
    // 2180.
    const float bottom = pointsTable(canvas, 680,
                                     {{"targetPts", "Target words", &s.targetPts},
                                      {"bonusPts", "Bonus words", &s.bonusPts},
                                      {"rarePts", "Rare words", &s.rarePts},
                                      {"timePts", "Time bonus", &s.timePts},
                                      {"prevPts", "Previous points", &s.prevPts}},
                                     s.totalPts);
    wideButton(canvas, "ContinueButton", "Continue", bottom + 280, kPrimary,
               call(s, &ClassicLevelEndSuccess::continueClicked), 200);
    // The back key keeps the game for later, the way home that loses nothing.
    bindBackKey(wideButton(canvas, "ContinueLaterButton", "Continue later", bottom + 520,
                           kSecondary, call(s, &ClassicLevelEndSuccess::continueLaterClicked),
                           170));
}

void buildClassicLevelEndFail() {
    auto& s = screen<ClassicLevelEndFail>("ClassicLevelEndFailCanvas");
    Object* canvas = &s.object();
    title(canvas, "Time is up", pal::danger, kLevelHeader.title);
    levelWordsButton(canvas);
    roundAndProgress(canvas, s, kLevelHeader);
    // There is no time bonus line on this screen. Four lines make the table 850 high and end it at
    // 1530, so the note sits at 1610 and the buttons at 1840, 2080 and 2290.
    const float bottom = pointsTable(canvas, 680,
                                     {{"targetPts", "Target words", &s.targetPts},
                                      {"bonusPts", "Bonus words", &s.bonusPts},
                                      {"rarePts", "Rare words", &s.rarePts},
                                      {"prevPts", "Previous points", &s.prevPts}},
                                     s.totalPts);
    label(canvas, "LostNote", "The points of this game are lost.", {54, pal::mutedText}, {1100, 90},
          fromTop(kCentreX, bottom + 80));
    wideButton(canvas, "ContinueButton", "Replay from round 1", bottom + 310,
               {pal::accent, pal::onAccent, 64}, call(s, &ClassicLevelEndFail::continueClicked),
               200);
    wideButton(canvas, "RestartButton", "New game", bottom + 550, kSecondary,
               call(s, &ClassicLevelEndFail::restartClicked), 170);
    // The back key goes home here and doesn't start a replay or a new game.
    bindBackKey(wideButton(canvas, "HomeButton", "Home screen", bottom + 760, kSecondary,
                           call(s, &ClassicLevelEndFail::onHomeClicked), 170));
}

void buildClassicLevelEndUntimed() {
    auto& s = screen<ClassicLevelEndUntimed>("ClassicLevelEndUntimedCanvas");
    Object* canvas = &s.object();
    s.topInfoTemplate = engine::Template::named(widgetTemplates::kTopInfo);
    title(canvas, "Level complete!", pal::accent, kLevelHeader.title);
    levelWordsButton(canvas);
    // The subtitle takes the place of the round text. With no progress bar beneath it, the table
    // can start at 600 instead of 680.
    label(canvas, "Subtitle", "Played without a timer", {60, pal::mutedText}, {1000, 90},
          fromTop(kCentreX, kLevelHeader.round));
    // Three lines end the table at 600 + 720 = 1320, and the buttons follow at 1620, 1860 and
    // 2070.
    const float bottom = pointsTable(canvas, 600,
                                     {{"targetPts", "Target words", &s.targetPts},
                                      {"bonusPts", "Bonus words", &s.bonusPts},
                                      {"rarePts", "Rare words", &s.rarePts}},
                                     s.totalPts);
    wideButton(canvas, "ContinueButton", "Next level, timed", bottom + 300, kPrimary,
               call(s, &ClassicLevelEndUntimed::continueClicked), 200);
    wideButton(canvas, "RestartButton", "New game without timer", bottom + 540, kSecondary,
               call(s, &ClassicLevelEndUntimed::onPlayRestartBtnClickUntimed), 170);
    bindBackKey(wideButton(canvas, "HomeButton", "Home screen", bottom + 750, kSecondary,
                           call(s, &ClassicLevelEndUntimed::HomeScene), 170));
}

void buildClassicGameEnd() {
    auto& s = screen<ClassicGameEnd>("ClassicGameEndCanvas");
    Object* canvas = &s.object();
    s.topInfoTemplate = engine::Template::named(widgetTemplates::kTopInfo);
    title(canvas, "Game complete!", pal::accent, kGameEndHeader.title);
    levelWordsButton(canvas);
    Object* track = nullptr;
    roundAndProgress(canvas, s, kGameEndHeader, &track);
    // Safe to dereference, as roundAndProgress sets the track whenever it is given a pointer.
    s.progresszemin = track->ref();

    // The player's card: the name across the top, the rank and points on the left, the
    // totals on the right, each caption right above its value.
    constexpr Vec2 cardSize{kPanelWidth, 680};
    constexpr float cardTop = 540;
    Object* card = nodeTop(canvas, "PlayerCard", {kCentreX, cardTop + cardSize.y / 2}, cardSize);
    image(card, ui::Sprite::roundedRect(cardSize, 0.08f, pal::panel, 0.2f));
    auto* name = label(card, "playername", "", {64, pal::letterPurple, true},
                       {kPanelWidth - 60, 100}, {0, 270, 0});
    // A long name stays on one line, since a second one would run towards the captions below.
    name->setWrap(false);
    s.playername = name->refAs<ui::Text>();
    // The dash is text for a rank not known yet, and the share button below relies on it reading
    // as 0.
    s.playerrank = cardValue(card, "playerrank", "Rank", {-275, 92, 0}, "-", 110);
    s.playerpoints = cardValue(card, "playerpoints", "Points", {-275, -148, 0}, "-", 64);
    // The three totals are 160 apart, exactly one value box of 100 plus its caption of 60, so
    // larger figures here would need a wider spacing.
    s.totalPts = cardValue(card, "totalPts", "This game", {275, 92, 0}, "0");
    s.prevTotalTxt = cardValue(card, "prevTotalTxt", "Previous total", {275, -68, 0}, "0", 64);
    s.newTotal = cardValue(card, "newTotal", "New total", {275, -228, 0}, "-", 64);

    // The leaderboard: eight rows in view, more by scrolling.
    constexpr float boardTop = cardTop + cardSize.y + 110;
    // The title text is read from Globals while the scene is built, so it has to be set before
    // that.
    label(canvas, "LeaderboardTitle", Globals.leaderboardTxt, {64, pal::white, true}, {1000, 90},
          fromTop(kCentreX, boardTop - 60));
    // Eight rows of 108 with seven gaps of 12 need 948, and a margin of 20 above and below makes
    // 988. The last row has no gap after it, hence the subtraction.
    const float viewHeight = 8 * (kRankRowHeight + kRankRowSpacing) - kRankRowSpacing + 40;
    Object* frame = nodeTop(canvas, "LeaderboardFrame", {kCentreX, boardTop + viewHeight / 2},
                            {kPanelWidth, viewHeight});
    image(frame, ui::Sprite::roundedRect({kPanelWidth, viewHeight}, 0.04f, kGlassPanel));
    Object* viewport = node(frame, "list", {}, {kPanelWidth - 40, viewHeight - 40});
    // The image is transparent but a raycast target, so a drag that starts in a gap between rows
    // still lands on the list.
    image(viewport, ui::Sprite::plain({kPanelWidth - 40, viewHeight - 40}, pal::clear), true);
    auto* filler = viewport->addComponent<ContentFillerCLRank>();
    filler->listItemTemplate = engine::Template::named(kClassicRankRowTemplate);
    auto* view = viewport->addComponent<ui::RecyclingListView>();
    // Row height and spacing must match those used for the frame's height, or the view would cut a
    // row. They are set before the filler is handed over, as is the filler's own template.
    view->rowHeight = kRankRowHeight;
    view->spacing = kRankRowSpacing;
    view->setFiller(filler);
    s.list = viewport->ref();

    // New game and Home screen of one size, Share between them, filling the panel's width.
    const float buttonsY = boardTop + viewHeight + 180;
    // The two wide buttons share what is left after Share and two gaps. On a panel 1260 wide they
    // would be 500 each with centres 380 from the middle, leaving 20 on both sides of Share.
    constexpr float gap = 20, shareWidth = 220,
                    buttonWidth = (kPanelWidth - shareWidth - 2 * gap) / 2;
    constexpr float offset = (buttonWidth + shareWidth) / 2 + gap;
    s.btnRestart = button(canvas, "RestartButton", "New game", fromTop(kCentreX - offset, buttonsY),
                          {buttonWidth, 190}, kPrimary, call(s, &ClassicGameEnd::restartClicked))
                       ->refAs<ui::Button>();
    button(canvas, "ShareButton", "Share", fromTop(kCentreX, buttonsY), {shareWidth, 190},
           kSecondary, [self = s.refAs<ClassicGameEnd>()] {
               SoundManager::playIfPresent(&SoundManager::buttonClick);
               auto* end = self.get();
               if (!end) return;
               std::vector<std::string> found;
               // The words are gathered at the press. Only target words marked as found count, so
               // the longest one shared is one the player found.
               for (const auto& w : Globals.classic_targetwords)
                   if (w.found) found.push_back(w.word);
               // The rank is read back from the card's label. atoi turns "12" into 12 and the dash
               // into 0, and a missing label gives 0 as well, so 0 stands for no rank.
               const auto* rank = end->playerrank.get();
               shareResult({"classic", end->totalPoints, rank ? std::atoi(rank->text().c_str()) : 0,
                            longestOf(found)});
           });
    // The back key acts like this button and leaves for the home screen.
    bindBackKey(button(canvas, "HomeButton", "Home screen", fromTop(kCentreX + offset, buttonsY),
                       {buttonWidth, 190}, kSecondary, call(s, &ClassicGameEnd::onHomeClicked)));
}

}  // namespace game::scenes
