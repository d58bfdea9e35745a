/*
 * Builds the objects of the statistics screen and wires them to its script, leaving the labels for
 * figures empty for that script to fill. buildStatisticsScene creates the canvas and the script
 * first, then passes the script's own references to modePanel, which sets them as it builds each
 * mode's panel; the words panel is put together in place. Panels are placed by their distance from
 * the top, while positions inside a panel count from its centre with y upwards.
 */
#include "game/scenes/StatisticsScene.h"

#include <string>

#include "engine/core/Object.h"
#include "game/ranks/ScoreChart.h"
#include "game/ranks/statisticsSceneScript2020.h"
#include "game/scenes/GlobalrankScene.h"
#include "game/scenes/SceneKit.h"
#include "game/widgets/Palette.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;

// Vertical layout, in units from the top.
constexpr float kContestTop = 260, kModeHeight = 900, kGap = 30;
// Each top is the one before plus a panel and a gap: 260 + 900 + 30 = 1190 here and 2120 for the
// words, which end at 2550. The notice at 2670 is a fixed number and does not follow when these
// heights change.
constexpr float kClassicTop = kContestTop + kModeHeight + kGap;
constexpr float kWordsTop = kClassicTop + kModeHeight + kGap, kWordsHeight = 430;
constexpr float kNoticeY = 2670;
constexpr float kInner = kPanelWidth - 80;

// The label is centred on y and starts empty; the caller sets the text. With wrapping off, a
// second line needs a line break in the text or a later setWrap(true).
ui::Text* line(Object* parent, std::string name, float y, int size, ui::Color color,
               bool bold = false, float height = 80) {
    auto* t = label(parent, std::move(name), "", {size, color, bold, ui::TextAnchor::MiddleLeft},
                    {kInner, height}, {0, y, 0});
    t->setWrap(false);
    return t;
}

// A mode's panel: its name, its line of figures and the chart of its last scores.
Object* modePanel(Object* parent, const char* name, const char* title, float top,
                  ranks::ScoreChart::Kind kind, ui::Color marks, engine::Ref<ui::Text>& figures,
                  engine::Ref<ranks::ScoreChart>& chart) {
    // The node is placed by its centre, hence the half height: the contest panel's top of 260
    // gives 710.
    Object* panel =
        nodeTop(parent, name, {kCentreX, top + kModeHeight / 2}, {kPanelWidth, kModeHeight});
    image(panel, ui::Sprite::roundedRect({kPanelWidth, kModeHeight}, 0.06f, kGlassPanel));
    line(panel, "Title", kModeHeight / 2 - 70, 64, pal::accent, true)->setText(title);
    // Two lines of figures.
    figures = line(panel, "Figures", kModeHeight / 2 - 180, 48, pal::white, false, 130)
                  ->refAs<ui::Text>();
    line(panel, "ChartCaption", kModeHeight / 2 - 290, 48, pal::mutedText)
        ->setText("Last games, oldest first");
    constexpr float kChartHeight = 520;
    // The centre is -450 + 260 + 30 = -160, so the chart runs from -420 to 100: 30 units above the
    // panel's lower edge and just under the caption, which reaches down to 120.
    Object* c = node(panel, "Chart", {0, -kModeHeight / 2 + kChartHeight / 2 + 30, 0},
                     {kInner, kChartHeight});
    auto* sc = c->addComponent<ranks::ScoreChart>();
    sc->kind = kind;
    sc->ink = pal::mutedText;
    sc->marks = marks;
    chart = sc->refAs<ranks::ScoreChart>();
    return panel;
}

}  // namespace

void buildStatisticsScene() {
    Object* canvas = rankScreenCanvas("Statistics2020Canvas");
    auto& s = *canvas->addComponent<statisticsSceneScript2020>();
    rankTopBar(canvas, s, "Statistics");

    Object* content = fill(canvas, "Content");
    s.content = content->ref();
    modePanel(content, "ContestPanel", "Contest", kContestTop, ranks::ScoreChart::Kind::Line,
              pal::accent, s.contestLine, s.contestChart);
    modePanel(content, "ClassicPanel", "Classic", kClassicTop, ranks::ScoreChart::Kind::Bars,
              pal::letterGreen, s.classicLine, s.classicChart);
    Object* words = nodeTop(content, "WordsPanel", {kCentreX, kWordsTop + kWordsHeight / 2},
                            {kPanelWidth, kWordsHeight});
    image(words, ui::Sprite::roundedRect({kPanelWidth, kWordsHeight}, 0.1f, kGlassPanel));
    s.wordsLine = line(words, "WordsFound", 150, 52, pal::white, true)->refAs<ui::Text>();
    s.longestLine = line(words, "LongestWord", 50, 52, pal::white)->refAs<ui::Text>();
    // A long word and its points take a second line.
    auto* best = line(words, "BestWord", -100, 52, pal::white, false, 160);
    best->setWrap(true);
    s.bestLine = best->refAs<ui::Text>();

    // A child of the canvas and not of "Content", so hiding the panels does not hide this line
    // with them.
    auto* nothing = label(canvas, "NothingYet", "", {60, pal::white, true}, {kInner, 400},
                          fromTop(kCentreX, 900));
    s.nothingYet = nothing->refAs<ui::Text>();
    rankSpinnerAndNotice(canvas, s, 900, kNoticeY);
}

}  // namespace game::scenes
