// Every screen and every dialog, filled with the longest names, the largest numbers and the
// longest texts, measured with the renderer's own text layout: a label whose text is wider or
// taller than its rectangle, a wrapped label that has to break inside a word, or a control or
// label partly off the screen is a fault. Things parked wholly off the screen (a banner
// waiting above it, the info strip left of it) are not. Each case also leaves a picture,
// layout-<case>.png, in the build folder.
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "engine/render/Offscreen.h"
#include "engine/render/RenderKeys.h"
#include "engine/render/TextLayout.h"
#include "engine/render/sdl/TextRaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "game/board/wordScript.h"
#include "game/lookup/DefinitionCard.h"
#include "game/ranks/statisticsSceneScript2020.h"
#include "game/scenes/StartScreens.h"
#include "game/tutorial/TutorialSteps.h"
#include "game/widgets/BadgeController.h"
#include "game/widgets/Templates.h"
#include "game/widgets/topinfoController.h"
#include "game/widgets/waitTimerController.h"
#include "tests/game/classic/ClassicFixture.h"

namespace game::testing {
namespace {

namespace ui = engine::ui;
using engine::Object;
using engine::Vec2;

constexpr int kW = 1265, kH = 2732;  // the reference frame: one pixel per unit
constexpr float kSlack = 1.5f;       // rounding of the measured block
constexpr const char* kLongName = "ALEXANDERSON";

// Text measured as the renderer lays it out: the shared text layout over the renderer's
// fonts, at one pixel per unit (the reference frame).
class RendererMeasure : public ui::TextMeasure, private engine::render::FontMetrics {
  public:
    ui::TextExtent measure(const ui::DrawItem& item) override {
        const auto layout = engine::render::layoutText(
            engine::render::textRequestFor(engine::render::textKeyFor(item, 1.0f)), *this);
        ui::TextExtent e;
        e.width = static_cast<float>(layout.width);
        e.height = static_cast<float>(layout.height);
        return e;
    }

  private:
    TTF_Font* font(const engine::render::FontFace& f) {
        return fonts_.get(f.bold, f.italic, f.pixels);
    }
    std::optional<engine::render::LineMetrics> metrics(
        const engine::render::FontFace& face) override {
        TTF_Font* f = font(face);
        if (!f) return std::nullopt;
        return engine::render::LineMetrics{TTF_FontAscent(f), TTF_FontDescent(f),
                                           TTF_FontLineSkip(f)};
    }
    int width(const engine::render::FontFace& face, const std::string& text) override {
        int w = 0, h = 0;
        TTF_Font* f = font(face);
        if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
        return w;
    }
    engine::render::sdl::FontCache fonts_;
};

// The place of a rectangle of `item`'s local space on the screen.
ui::Rect onScreen(const ui::DrawItem& item, const ui::Rect& local) {
    const engine::Affine2 t = item.node.mapping.canvasToScreenMatrix() * item.node.toCanvas;
    Vec2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
    for (const Vec2 c : {local.min(), local.max(), Vec2{local.xMin(), local.yMax()},
                         Vec2{local.xMax(), local.yMin()}}) {
        const Vec2 p = t.apply(c);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return ui::Rect::fromMinMax(mn, mx);
}

// Partly on and partly off the screen (wholly off is parked, not a fault).
bool partlyOff(const ui::Rect& r) {
    const ui::Rect screen{0, 0, static_cast<float>(kW), static_cast<float>(kH)};
    if (r.intersect(screen).empty()) return false;
    return r.xMin() < -kSlack || r.yMin() < -kSlack || r.xMax() > kW + kSlack ||
           r.yMax() > kH + kSlack;
}

std::string pathOf(const Object& o) {
    std::string p = o.name();
    for (const Object* a = o.parent(); a; a = a->parent()) p = a->name() + "/" + p;
    return p;
}

bool isControl(const Object& o) {
    return o.getComponent<ui::Button>() || o.getComponent<ui::InputField>();
}

// The words of a text, as wrapping may not split them.
std::vector<std::string> wordsOf(const std::string& s) {
    std::vector<std::string> out;
    std::string w;
    for (char c : s) {
        if (c == ' ' || c == '\n') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

class LayoutFitTest : public ClassicTest {
  protected:
    void SetUp() override {
        ClassicTest::SetUp();
        Globals.initialize();
        // Requests fail at once: their dialogs are screens of their own.
        Globals.server = "http://127.0.0.1:1";
        // A nickname as long as the dialog takes, in capitals; a balance and a score of four
        // figures (the balance after the largest coin pack).
        Globals.playername = kLongName;
        Globals.coins = 9999;
        Globals.score = 9999;
        Globals.CLprevPoints = 9999;
        Globals.firstGame = false;
        Globals.isInitialized = true;
    }

    // Every fault of the scene as drawn now.
    std::vector<std::string> faults() {
        std::vector<std::string> out;
        std::vector<ui::DrawItem> items;
        ui::buildDrawList(eng(), {static_cast<float>(kW), static_cast<float>(kH)}, measure_, items);
        Object* scratch = engine::createObject("MeasureScratch");
        scratch->setActive(false);
        auto* probe = scratch->addComponent<ui::Text>();
        for (const ui::DrawItem& item : items) {
            const Object& o = item.text ? item.text->object() : item.image->object();
            const bool masked = item.node.clip.width < kW - 1 || item.node.clip.height < kH - 1;
            if (item.text) {
                const ui::Text& t = *item.text;
                const std::string shown = t.displayedText();
                if (shown.find_first_not_of(" \n") == std::string::npos) continue;
                const ui::Rect box = t.rectTransform().rect();
                std::ostringstream what;
                if (item.extent.width > std::fabs(box.width) + kSlack ||
                    item.extent.height > std::fabs(box.height) + kSlack)
                    what << "text " << item.extent.width << " x " << item.extent.height
                         << " in a box of " << box.width << " x " << box.height << "; ";
                if (t.wrap()) {
                    probe->setFontSize(t.fontSize());
                    probe->setFontStyle(t.fontStyle());
                    probe->setWrap(false);
                    probe->setRichText(false);
                    for (const std::string& w : wordsOf(shown)) {
                        probe->setText(w);
                        ui::DrawItem one = item;
                        one.text = probe;
                        if (measure_.measure(one).width > std::fabs(box.width) + kSlack)
                            what << "breaks inside \"" << w << "\"; ";
                    }
                }
                if (!masked && partlyOff(onScreen(item, item.rect)))
                    what << "partly off the screen; ";
                if (!what.str().empty())
                    out.push_back(pathOf(o) + " \"" + shown + "\": " + what.str());
            } else if (isControl(o) && !masked && partlyOff(onScreen(item, item.rect))) {
                out.push_back(pathOf(o) + ": control partly off the screen");
            }
        }
        engine::destroy(scratch);
        return out;
    }
    // Every piece of text drawn now on a screen of `screen` pixels whose letters are under
    // `minPixels` high there: the font of each run of a label (rich-text sizes included) and
    // the letter of each glyph sprite, times its vertical scale on the screen (a stretch only
    // widens letters).
    std::vector<std::string> smallTexts(Vec2 screen, float minPixels) {
        // Only the sizes of the laid-out runs are read: plain metrics do.
        struct SizesOnly : engine::render::FontMetrics {
            std::optional<engine::render::LineMetrics> metrics(
                const engine::render::FontFace& f) override {
                return engine::render::LineMetrics{f.pixels, 0, f.pixels};
            }
            int width(const engine::render::FontFace& f, const std::string& text) override {
                return static_cast<int>(text.size()) * f.pixels / 2;
            }
        } sizesOnly;
        // Faces come in whole pixels: laid out at this many times the screen's scale.
        constexpr float kFine = 16;
        std::vector<std::string> out;
        std::set<std::string> seen;
        std::vector<ui::DrawItem> items;
        ui::buildDrawList(eng(), screen, measure_, items);
        for (const ui::DrawItem& item : items) {
            const engine::Affine2 t = item.node.mapping.canvasToScreenMatrix() * item.node.toCanvas;
            const float scale = std::hypot(t.c, t.d);
            float smallest = 1e9f;
            std::string shown;
            if (item.text) {
                shown = item.text->displayedText();
                auto key = engine::render::textKeyFor(item, scale * kFine);
                key.wrap = 0;
                const auto layout =
                    engine::render::layoutText(engine::render::textRequestFor(key), sizesOnly);
                for (const auto& line : layout.lines)
                    for (const auto& s : line.segments)
                        if (s.text.find_first_not_of(' ') != std::string::npos)
                            smallest =
                                std::min(smallest,
                                         static_cast<float>(
                                             layout.faces[static_cast<std::size_t>(s.run)].pixels) /
                                             kFine);
            } else if (const ui::Sprite& sp = item.image->sprite();
                       sp.kind == ui::SpriteKind::Glyph && !sp.text.empty()) {
                shown = sp.text;
                smallest = std::fabs(item.rect.height) * sp.textSize * scale;
            }
            if (smallest < minPixels) {
                // One line for many rows alike (a list's letters).
                const Object& o = item.text ? item.text->object() : item.image->object();
                std::ostringstream where;
                where << pathOf(o) << ": " << smallest << " px";
                if (seen.insert(where.str()).second)
                    out.push_back(where.str() + " (\"" + shown + "\")");
            }
        }
        return out;
    }
    void shoot(const std::string& name) {
        renderer().render(eng());
        renderer().savePng(std::string(LEXITORN_BINARY_DIR) + "/layout-" + name + ".png");
    }

    // Loads `scene` and lets its first seconds run (dialogs pop, banners arrive).
    void open(const char* scene, double seconds = 1.5) {
        ASSERT_TRUE(d().loadScene(scene));
        d().step(2);
        d().advance(seconds);
    }

    // A contest board whose words have every length from 3 to 9 letters, many of each.
    static void useLongBoard() {
        Globals.boardletters = {"Q", "Z", "R", "T", "R", "A", "V", "H", "O", "U",
                                "S", "E", "L", "E", "V", "A", "S", "T", "N"};
        Globals.keyword = "HOUSE";
        Globals.keywordpath = {8, 9, 10, 11, 12};
        Globals.words.clear();
        const int counts[] = {38, 30, 24, 12, 6, 3, 1};  // 3 to 9 letters
        for (int len = 3; len <= 9; ++len)
            for (int k = 0; k < counts[len - 3]; ++k) {
                std::string w;
                for (int i = 0; i < len; ++i)
                    w += static_cast<char>('A' + (k * 7 + i * 3 + len) % 26);
                Globals.words.push_back(w);
            }
        Globals.words.push_back("HOUSE");
        Globals.conquesttime = 120000;
        Globals.scoretime = 20000;
        Globals.ranktime = 20000;
        Globals.timeSum = 160000;
        Globals.elapsedtime = 0;
        Globals.wordsTutorialSelected = {"HOUSE", "USE"};
        Globals.tutorialSelectedPaths = {{8, 9, 10, 11, 12}, {10, 11, 12}};
    }

    // Opens every word row of the scene, as finding its word does.
    void revealEveryRow() {
        std::function<void(Object&)> walk = [&](Object& o) {
            if (auto* row = o.getComponent<wordScript>()) row->reveal();
            for (const auto& c : o.children()) walk(*c);
        };
        for (const auto& r : eng().roots()) walk(*r);
        d().advance(1);
    }

    // A dialog with the given texts and buttons on the home screen.
    void openDialogOnHome(std::string_view tmpl, std::string t1, std::string t2, std::string t3,
                          std::vector<std::string> buttons, int f1 = 56, int f2 = 70, int f3 = 56) {
        open("StartNew", 0.2);
        DialogContent c;
        c.str = std::move(t1);
        c.str2 = std::move(t2);
        c.str3 = std::move(t3);
        c.fontsize1 = f1, c.fontsize2 = f2, c.fontsize3 = f3;
        c.buttonNames = std::move(buttons);
        ASSERT_NE(openDialog(eng().findWithTag("canvas"), c, tmpl), nullptr);
        d().advance(1);
    }

    // Ten rows of the longest names and six-figure points in `rows`, shown by the scene's list.
    void fillRanking(std::vector<RankInfo>& rows) {
        rows.clear();
        for (int i = 0; i < 10; ++i) {
            RankInfo r(kLongName, 999999 - i, std::to_string(1000 + i));
            r.setRank(i + 1);
            rows.push_back(r);
        }
        auto* view = eng().findComponent<ui::RecyclingListView>();
        ASSERT_NE(view, nullptr);
        view->reload();
        d().step(2);
    }

    engine::render::OffscreenRenderer& renderer() {
        if (!renderer_) renderer_ = std::make_unique<engine::render::OffscreenRenderer>(kW, kH);
        return *renderer_;
    }

    // Every screen and every dialog, in order: a case may go on from the one before it.
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    std::vector<Case> screens() {
        const std::string longest = Globals.connectionerrTutorialTxt;
        return {
            {"home", [=, this] { open("StartNew"); }},
            {"settings", [=, this] { open("Settings2020"); }},
            {"nickname",
             [=, this] {
                 open("Settings2020");
                 tapOn(eng().find("ChangeNameButton"));
                 d().step();
                 d().typeText(kLongName);
                 d().advance(1);
             }},
            {"store", [=, this] { open("Buy2020"); }},
            {"classic",
             [=, this] {
                 useGame(std::vector<protocol::JoinClassicGame>(10, fixtureLevel()));
                 Globals.CLcurrentLevel = 9;
                 open("ClassicGame");
             }},
            {"classic-untimed",
             [=, this] {
                 useGame({fixtureLevel(), fixtureLevel(), fixtureLevel()});
                 open("ClassicGameUntimed");
             }},
            {"level-success", [=, this] { open("ClassicLevelEndSuccess"); }},
            {"level-fail", [=, this] { open("ClassicLevelEndFail"); }},
            {"level-untimed", [=, this] { open("ClassicLevelEndUntimed"); }},
            {"game-end", [=, this] { open("ClassicGameEnd"); }},
            {"level-words",
             [=, this] {
                 open("ClassicLevelEndFail");
                 // The widest words a rack makes, of every kind, more than fit in view.
                 Globals.classic_words.clear();
                 for (int i = 0; i < 30; ++i)
                     Globals.classic_words.push_back(
                         {std::string(6, static_cast<char>('M' + i % 11)), {}, i % 2 == 0});
                 Globals.classic_targetwords = {Globals.classic_words[0]};
                 Globals.classic_rarewords = {Globals.classic_words[1]};
                 tapOn(eng().find("LevelWordsButton"));
                 d().advance(0.5);
             }},
            {"contest",
             [=, this] {
                 useLongBoard();
                 Globals.gameMode = Globals::GAMEMODES::MULTI;
                 open("Game2020");
             }},
            {"solo",
             [=, this] {
                 useLongBoard();
                 Globals.gameMode = Globals::GAMEMODES::SOLO;
                 open("gameSolo");
             }},
            {"learner",
             [=, this] {
                 useLongBoard();
                 Globals.gameMode = Globals::GAMEMODES::LEARNER;
                 open("gameSolo");
             }},
            {"solo-found",
             [=, this] {
                 // Every word of the large board found: each row shows its letters.
                 useLongBoard();
                 Globals.gameMode = Globals::GAMEMODES::SOLO;
                 open("gameSolo");
                 eng().findComponent<dialogController>()->buttonClicked(0);
                 revealEveryRow();
             }},
            {"contest-found",
             [=, this] {
                 useLongBoard();
                 Globals.gameMode = Globals::GAMEMODES::MULTI;
                 open("Game2020");
                 revealEveryRow();
             }},
            {"solo-result",
             [=, this] {
                 // The end of a solo game: the result panel over the board.
                 useLongBoard();
                 Globals.gameMode = Globals::GAMEMODES::SOLO;
                 Globals.soloTime = 20;
                 open("gameSolo");
                 eng().findComponent<dialogController>()->buttonClicked(0);
                 d().advance(22);
             }},
            {"contest-result",
             [=, this] {
                 // Play is over: the result panel waits for the ranking.
                 useLongBoard();
                 Globals.gameMode = Globals::GAMEMODES::MULTI;
                 Globals.conquesttime = 5000;
                 open("Game2020", 6);
             }},
            {"contest-result-missed",
             [=, this] {
                 // The winner's words the player missed, as long as the results show them:
                 // a line of 30 characters of wide letters and the "..." after it.
                 useLongBoard();
                 Globals.gameMode = Globals::GAMEMODES::MULTI;
                 Globals.conquesttime = 5000;
                 open("Game2020", 6);
                 auto* missed = eng().find("MissedWords");
                 ASSERT_NE(missed, nullptr);
                 missed->getComponent<ui::Text>()->setText(
                     "The winner also found:\nMAXIMUMS, WOMBATS, MOMMA, WOW, ...");
             }},
            {"tutorial",
             [=, this] {
                 useLongBoard();
                 open("Tutorial2020");
             }},
            {"leaderboard", [=, this] { open("Globalrank2020", 3); }},
            {"leaderboard-rows",
             [=, this] {
                 // A full list of long names and six-figure points, as an answer leaves it.
                 eng().findComponent<dialogController>()->buttonClicked(0);
                 d().advance(0.7);
                 fillRanking(Globals.leaderboard);
             }},
            {"game-end-rows",
             [=, this] {
                 open("ClassicGameEnd");
                 fillRanking(Globals.cl_leaderboard);
             }},
            {"profile", [=, this] { open("Profile2020", 3); }},
            {"profile-badge",
             [=, this] {
                 // The badge with the longest description, as a touch shows it, with the
                 // connection dialog closed.
                 eng().findComponent<dialogController>()->buttonClicked(0);
                 d().advance(0.7);
                 eng().find("Badge1")->getComponent<BadgeController>()->onTouchBegin();
                 d().step();
             }},
            {"statistics", [=, this] { open("Statistics2020", 3); }},
            {"statistics-full",
             [=, this] {
                 // A long history with large figures: the widest lines the screen shows.
                 open("Statistics2020", 3);
                 auto* stats = eng().findComponent<statisticsSceneScript2020>();
                 ASSERT_NE(stats, nullptr);
                 protocol::StatisticsResponse r;
                 r.modes = {{"contest", 99999, 99999, 99999, 99999},
                            {"classic", 99999, std::nullopt, 99999, 99999}};
                 r.wordsfound = 9999999;
                 r.longestword = "MAXIMUMWOMBATS";
                 r.bestword = "MAXIMUMWOMBATS";
                 r.bestwordpoints = 99999;
                 for (int i = 0; i < 30; ++i) {
                     r.contestscores.push_back(99999 - 3000 * i);
                     r.classicscores.push_back(5000 + 3000 * i);
                 }
                 stats->show(r);
                 d().step();
             }},
            {"definition",
             [=, this] {
                 // A word's meaning over the home screen, with the server away.
                 open("StartNew", 0.2);
                 DefinitionCard::open(eng().findWithTag("canvas"), "house");
                 d().advance(1.5);
             }},
            // The dialogs, each with its longest use.
            {"dialog-three-texts",
             [=, this] {
                 openDialogOnHome(widgetTemplates::kDialog, Globals.connectionerrTxt, "Retry?",
                                  longest, {Globals.okTxt, Globals.retryTxt});
             }},
            {"dialog-one-text",
             [=, this] {
                 openDialogOnHome(widgetTemplates::kMessageDialog, Globals.notEnoughCoinsWebTxt, "",
                                  "", {Globals.okTxt});
             }},
            {"dialog-error",
             [=, this] {
                 openDialogOnHome(scenes::kErrorDialogTemplate, longest, "", "",
                                  {Globals.okTxt, Globals.retryTxt});
             }},
            {"dialog-countdown",
             [=, this] {
                 openDialogOnHome(scenes::kCountdownDialogTemplate, Globals.contestStartingTxt,
                                  "88", Globals.secondsTxt, {"Try Solo Classic", "Try Solo Zindel"},
                                  56, 300, 56);
             }},
            {"dialog-tutorial-end",
             [=, this] {
                 // As the tutorial's last step opens it.
                 openDialogOnHome(widgetTemplates::kDialog, Globals.msgTutorial4A,
                                  Globals.msgTutorial4, "", tutorial::TutorialSteps::finalButtons(),
                                  56, 56);
             }},
            {"banner",
             [=, this] {
                 open("StartNew", 0.2);
                 auto* b = createBanner(eng().findWithTag("canvas"), true);
                 b->setHeader(Globals.winner2Txt, 64);
                 b->setMessage(longest, 56);
                 b->showPersistent();
                 d().advance(1.5);
             }},
            {"popup",
             [=, this] {
                 open("StartNew", 0.2);
                 createPopup(eng().findWithTag("canvas"), Globals.winner2Txt, longest);
                 d().advance(0.5);
             }},
            {"wait-panel",
             [=, this] {
                 open("StartNew", 0.2);
                 createWaitPanel(eng().findWithTag("canvas"), Globals.msgWaitTxt)->show();
                 d().advance(1.5);
             }},
        };
    }

  private:
    RendererMeasure measure_;
    std::unique_ptr<engine::render::OffscreenRenderer> renderer_;
};

TEST_F(LayoutFitTest, EveryLabelFitsItsBoxAndEveryControlIsOnTheScreen) {
    for (const Case& c : screens()) {
        SCOPED_TRACE(c.name);
        c.show();
        shoot(c.name);
        for (const std::string& f : faults()) ADD_FAILURE() << c.name << ": " << f;
    }
}

// On the smallest phone screen (360 x 640) and the largest (430 x 932) no letter of any
// screen is under 11 pixels high: a large board's word rows keep a readable tile and scroll
// instead of shrinking. Each case leaves its picture, phone-<width>-<case>.png (at twice the
// screen's pixels, as a phone's display shows it), in the build folder.
TEST_F(LayoutFitTest, NoTextUnderElevenPixelsOnAPhone) {
    constexpr float kMinPixels = 11;
    for (const Vec2 screen : {Vec2{360, 640}, Vec2{430, 932}}) {
        const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        startDriver(w, h);
        for (const Case& c : screens()) {
            SCOPED_TRACE(c.name);
            c.show();
            engine::render::renderToPng(eng(), 2 * w, 2 * h,
                                        std::string(LEXITORN_BINARY_DIR) + "/phone-" +
                                            std::to_string(w) + "-" + c.name + ".png");
            for (const std::string& f : smallTexts(screen, kMinPixels))
                ADD_FAILURE() << w << " x " << h << " " << c.name << ": " << f;
        }
    }
}

}  // namespace
}  // namespace game::testing
