/*
 * Lays out the contest leaderboard and provides the canvas, top bar, spinner and notice line that
 * the profile screen reuses. buildGlobalrankScene starts with rankScreenCanvas, which registers
 * the row template; the list's filler and the pinned own row then take that template by name. The
 * script component is added before the parts that report to it, and receives them as refs to the
 * list, the own row, the spinner and the notice. Both ways out, the back button and the home
 * button, end in the script's backClicked.
 */
#include "game/scenes/GlobalrankScene.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "game/net/REST2020.h"
#include "game/ranks/globalrankSceneScript2020.h"
#include "game/scenes/RankRow.h"
#include "game/scenes/SceneKit.h"
#include "game/state/Globals.h"
#include "game/widgets/ContentFillerRank.h"
#include "game/widgets/Palette.h"
#include "game/widgets/Templates.h"
#include "game/widgets/spinnerController.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using engine::Vec2;

constexpr float kRowWidth = kPanelWidth - 40;
constexpr int kRowsInView = 14;

// Vertical layout of the leaderboard, in units from the top.
constexpr float kSubtitleY = 290;
constexpr float kListTop = 360;
// Fourteen rows have thirteen gaps, hence one spacing is taken off: 14 * (108 + 12) - 12 = 1668.
// The 40 added is the frame's margin, which the viewport takes off again, so the total is 1708.
// The caption, own row and home button hang on this sum and land at 2138, 2238 and 2478; showing
// more rows pushes them down.
constexpr float kListHeight =
    kRowsInView * (kLeaderboardRowHeight + kLeaderboardRowSpacing) - kLeaderboardRowSpacing + 40;
constexpr float kOwnCaptionY = kListTop + kListHeight + 70;
constexpr float kOwnRowY = kOwnCaptionY + 100;
constexpr float kHomeButtonY = kOwnRowY + 240;

Object* buildLeaderboardRow() {
    return scenes::buildRankRow(std::string(kRankRowTemplate), {kRowWidth, kLeaderboardRowHeight},
                                true);
}

// Eight dots on a ring, fading round it; the spinnerController turns the ring.
Object* buildSpinner(Object* parent, float centreY) {
    // A dot's outer edge lies 62 + 17 = 79 units from the centre, inside the 90 of half the node's
    // size.
    constexpr float kSize = 180, kRing = 62, kDot = 34;
    Object* s = nodeTop(parent, "Spinner", {kCentreX, centreY}, {kSize, kSize});
    s->setTag("tg_spinner");
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        Object* dot = node(s, "Dot" + std::to_string(i),
                           {kRing * std::cos(a), kRing * std::sin(a), 0}, {kDot, kDot});
        // The alpha drops by 0.11 a dot, from 1 for the first to 0.23 for the eighth, so the ring
        // has a bright head and a faint tail and its turning can be seen.
        image(dot, ui::Sprite::circle(kDot,
                                      pal::accent.withAlpha(1.0f - 0.11f * static_cast<float>(i))));
    }
    s->addComponent<spinnerController>();
    return s;
}

}  // namespace

void registerRankTemplates() {
    // The lookup by name makes repeated calls harmless: both rank screens come through here
    // whenever they are built, and the template is added just the first time.
    if (!engine::Template::named(kRankRowTemplate).valid())
        engine::Template::add(std::string(kRankRowTemplate), buildLeaderboardRow);
}

// Templates are registered before the canvas is handed out, because the scene builders ask for
// them by name right afterwards.
Object* rankScreenCanvas(const std::string& canvasName) {
    enablePointerEvents();
    registerWidgetTemplates();
    registerRankTemplates();
    createSoundManager();
    Object* canvas = ui::createCanvas(canvasName);
    background(canvas);
    canvas->addComponent<REST2020>();
    return canvas;
}

void rankTopBar(Object* canvas, ranks::RankScreen& script, const std::string& title) {
    Object* bar = nodeTop(canvas, "TopBar", {kCentreX, 110}, {kLayoutWidth, 220});
    image(bar, ui::Sprite::plain({kLayoutWidth, 220}, pal::backgroundTop.withAlpha(0.7f)));
    // The click handler keeps a ref instead of the script's address and tests it on each click, so
    // a click after the script is gone does nothing. Taking it as the base type RankScreen lets
    // both screens pass their own script.
    const auto self = script.refAs<ranks::RankScreen>();
    button(bar, "BackButton", "Back", {-kLayoutWidth / 2 + 150, 0, 0}, {220, 150},
           {pal::panel, pal::letterPurple, 56}, [self] {
               if (auto* s = self.get()) s->backClicked();
           });
    label(bar, "Title", title, {84, pal::white, true}, {760, 150}, {40, 0, 0});
}

void rankSpinnerAndNotice(Object* canvas, ranks::RankScreen& script, float spinnerY,
                          float noticeY) {
    // The spinner is left active, so it turns from the moment the screen is built, while the
    // notice starts hidden and empty. The script holds refs to both to switch them.
    script.spinner = buildSpinner(canvas, spinnerY)->ref();
    auto* notice = label(canvas, "Notice", "", {54, pal::white, true}, {1000, 160},
                         fromTop(kCentreX, noticeY));
    notice->object().setActive(false);
    script.notice = notice->refAs<ui::Text>();
}

void buildGlobalrankScene() {
    Object* canvas = rankScreenCanvas("Globalrank2020Canvas");
    auto& s = *canvas->addComponent<globalrankSceneScript2020>();
    rankTopBar(canvas, s, Globals.leaderboardTxt);
    label(canvas, "Subtitle", "Contest points of all time: the top 50", {52, pal::mutedText},
          {1100, 90}, fromTop(kCentreX, kSubtitleY));

    Object* frame = nodeTop(canvas, "LeaderboardFrame", {kCentreX, kListTop + kListHeight / 2},
                            {kPanelWidth, kListHeight});
    image(frame, ui::Sprite::roundedRect({kPanelWidth, kListHeight}, 0.04f, kGlassPanel));
    Object* viewport = node(frame, "list", {}, {kRowWidth, kListHeight - 40});
    // Draws nothing, but its last argument makes it take presses over the whole viewport, the gaps
    // between rows included.
    image(viewport, ui::Sprite::plain({kRowWidth, kListHeight - 40}, pal::clear), true);
    // The template, row height and spacing are set before setFiller, so the view has them when it
    // gets its source of rows.
    auto* filler = viewport->addComponent<ContentFillerRank>();
    filler->listItemTemplate = engine::Template::named(kRankRowTemplate);
    auto* view = viewport->addComponent<ui::RecyclingListView>();
    view->rowHeight = kLeaderboardRowHeight;
    view->spacing = kLeaderboardRowSpacing;
    view->setFiller(filler);
    s.list = viewport->ref();
    rankSpinnerAndNotice(canvas, s, kListTop + kListHeight / 2, kListTop + kListHeight / 2);

    label(canvas, "OwnCaption", "Your place", {54, pal::mutedText, true}, {1000, 80},
          fromTop(kCentreX, kOwnCaptionY));
    // Made from the same template as the list's rows, so a change to the row's look reaches both.
    // The position is set after the parent because it is local to the canvas.
    Object* own = engine::Template::named(kRankRowTemplate).instantiate();
    own->setName("OwnRow");
    own->setParent(canvas, false);
    own->setLocalPosition(fromTop(kCentreX, kOwnRowY));
    s.ownRow = own->ref();

    button(canvas, "HomeButton", "Home screen", fromTop(kCentreX, kHomeButtonY), {900, 190},
           {pal::accent, pal::onAccent, 68}, [self = s.refAs<ranks::RankScreen>()] {
               if (auto* sc = self.get()) sc->backClicked();
           });
}

}  // namespace game::scenes
