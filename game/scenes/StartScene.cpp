// The home screen ("StartNew").
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/net/REST2020.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/StartScreens.h"
#include "game/services/ServiceStartup.h"
#include "game/start/startSceneScript2020.h"
#include "game/state/Globals.h"
#include "game/widgets/Palette.h"
#include "game/widgets/Templates.h"
#include "game/widgets/soundBtnController.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using Script = startSceneScript2020;

// The nickname and coins on the home screen; the profile answer may change them while the
// screen is up.
class PlayerBar : public engine::Component {
  public:
    // Both are checked before use, so a label that is gone is skipped and the other is still
    // updated.
    engine::Ref<ui::Text> name, coins;
    // Copies both values from Globals on every update, so code that changes the name or the coins
    // need not tell this screen.
    void update() override {
        if (auto* n = name.get()) n->setText(Globals.playername);
        if (auto* c = coins.get()) c->setText(std::to_string(Globals.coins));
    }
};

// The labels get their values from Globals already when they are made, so they are right before
// the first update of PlayerBar.
void buildPlayerBar(Object* canvas) {
    Object* bar = nodeTop(canvas, "PlayerBar", {632.5f, 475}, {1100, 140});
    image(bar, ui::Sprite::roundedRect({1100, 140}, 0.5f, ui::Color(1, 1, 1, 0.12f)));
    auto* script = bar->addComponent<PlayerBar>();
    label(bar, "PlayerCaption", "Player", {48, pal::mutedText}, {220, 100}, {-420, 0, 0});
    // Covers -300 to 260 in the bar, between the caption that ends at -310 and the coin that
    // starts at 285. With wrapping off, a long name stays on one line.
    auto* name = label(bar, "PlayerName", Globals.playername,
                       {56, pal::white, true, ui::TextAnchor::MiddleLeft}, {560, 100}, {-20, 0, 0});
    name->setWrap(false);
    Object* coin = node(bar, "CoinIcon", {320, 0, 0}, {70, 70});
    image(coin, ui::Sprite::circle(70, pal::accent, 0.2f));
    // Left aligned from 370, so the number starts 15 past the coin icon whatever its number of
    // digits.
    auto* coins =
        label(bar, "CoinsText", std::to_string(Globals.coins),
              {56, pal::white, true, ui::TextAnchor::MiddleLeft}, {170, 100}, {455, 0, 0});
    coins->setWrap(false);
    script->name = name->refAs<ui::Text>();
    script->coins = coins->refAs<ui::Text>();
}

// A large button with its name and, below it, what it does.
ui::Button* playButton(Object* canvas, std::string name, float y, const std::string& caption,
                       const std::string& what, bool primary, engine::Ref<Script> script,
                       void (Script::*op)()) {
    const ButtonStyle style = primary ? ButtonStyle{pal::accent, pal::onAccent, 66}
                                      : ButtonStyle{pal::panel, pal::letterPurple, 66};
    // The button's own caption stays empty, because the two labels below take its place. The
    // handler calls the member function `op` on the script, and does nothing once the script is
    // gone.
    ui::Button* b =
        button(canvas, std::move(name), "", fromTop(632.5f, y), {1100, 196}, style, [script, op] {
            if (auto* s = script.get()) (s->*op)();
        });
    Object& o = b->object();
    // The two lines share the face without touching: the caption covers -11 to 79 and the
    // description -83 to -13, in a button that reaches from -98 to 98.
    label(&o, "Caption", caption, {66, style.textColor, true}, {1040, 90}, {0, 34, 0});
    label(&o, "What", what, {48, primary ? pal::onAccent : pal::hiddenCell}, {1040, 70},
          {0, -48, 0});
    return b;
}

// Also passed to createSoundButton, so the sound switch fills its place in the grid like the
// buttons around it.
constexpr engine::Vec2 kSmallButton{370, 150};

// `at` is the centre measured from the top left of the layout. As with the large buttons, the
// click goes through the Ref and is dropped when the script is gone.
ui::Button* smallButton(Object* canvas, std::string name, engine::Vec2 at,
                        const std::string& caption, engine::Ref<Script> script,
                        void (Script::*op)()) {
    return button(canvas, std::move(name), caption, fromTop(at.x, at.y), kSmallButton,
                  {ui::Color(1, 1, 1, 0.16f), pal::white, 48}, [script, op] {
                      if (auto* s = script.get()) (s->*op)();
                  });
}

}  // namespace

void buildStartScene() {
    enablePointerEvents();
    // Has to come before the Template::named calls below, which look the dialogs up by name.
    // registerScenes makes the same call, so it can run more than once.
    registerStartTemplates();
    createSoundManager();
    // The outside services start with the first scene and stay for the whole run.
    addServiceStartup();
    Object* canvas = ui::createCanvas("StartNewCanvas");
    canvas->setTag("canvas");
    background(canvas);
    canvas->addComponent<REST2020>();
    auto* script = canvas->addComponent<Script>();
    script->TimerTemplate = engine::Template::named(kCountdownDialogTemplate);
    script->DialogTemplate = engine::Template::named(kErrorDialogTemplate);
    // Copied into the handler of every button that calls the script.
    const auto self = script->refAs<Script>();

    label(canvas, "Title", "Lexitorn", {150, pal::accent, true}, {1100, 200}, fromTop(632.5f, 210));
    label(canvas, "Subtitle", "Find the hidden words", {56, pal::mutedText}, {1100, 90},
          fromTop(632.5f, 335));
    buildPlayerBar(canvas);
    label(canvas, "PlayCaption", "Choose a game", {50, pal::mutedText}, {1100, 80},
          fromTop(632.5f, 620));

    // `op` is the script's method for the click. `field` is where the script keeps the button, or
    // null when it has no field for it, as for the untimed game and the tutorial.
    struct Play {
        const char* name;
        const char* caption;
        const char* what;
        void (Script::*op)();
        engine::Ref<ui::Button>* field;
    };
    // The rows appear on the screen from top to bottom in this order.
    const Play plays[] = {
        {"PlayContestButton", "Contest", "Play live against everyone", &Script::join,
         &script->MultiBtn},
        {"PlayClassicButton", "Classic", "Levels against the clock", &Script::onPlayClassicBtnClick,
         &script->ClassicBtn},
        {"PlayUntimedButton", "Classic without timer", "Take your time on every level",
         &Script::onPlayClassicBtnClickUntimed, nullptr},
        {"PlaySoloButton", "Solo practice", "A board of your own, no rivals",
         &Script::onPlaySoloBtnClick, &script->SoloBtn},
        {"PlayStudentButton", "Student practice", "An easier board to learn on",
         &Script::onPlayStudentBtnClick, &script->StudentBtn},
        {"TutorialButton", "Tutorial", "Learn how to trace words", &Script::onHelpClick, nullptr},
    };
    // Centres go from 775 to 1915 in steps of 228, with 32 between buttons 196 high. A seventh
    // entry would reach down to 2241 and run into the small buttons, whose first row starts at
    // 2165.
    float y = 775;
    for (const Play& p : plays) {
        // The comparison with `join` marks the contest button as the primary one, the one drawn in
        // the accent colour. Giving another row `join` would highlight that row as well.
        ui::Button* b =
            playButton(canvas, p.name, y, p.caption, p.what, p.op == &Script::join, self, p.op);
        if (p.field) *p.field = b->refAs<ui::Button>();
        y += 228;
    }

    // Two rows of smaller buttons: where to go, and the sound switch and rating.
    const float left = 232.5f, mid = 632.5f, right = 1032.5f, row1 = 2240, row2 = 2420;
    // The columns are 400 apart and the buttons 370 wide, which leaves gaps of 30 and a margin of
    // 47.5 on both sides of the layout.
    smallButton(canvas, "ProfileButton", {left, row1}, "Profile", self, &Script::loadProfileScreen);
    smallButton(canvas, "LeaderboardButton", {mid, row1}, "Leaderboard", self,
                &Script::loadLederBoardScreen);
    smallButton(canvas, "StoreButton", {right, row1}, "Store", self, &Script::loadBuyScreen);
    smallButton(canvas, "SettingsButton", {left, row2}, "Settings", self,
                &Script::loadSettingsScreen);
    // The sound button is placed after it is made, as its builder is given a size but no position.
    // If it cannot be made, the middle of the second row stays empty.
    if (soundBtnController* sound = createSoundButton(canvas, kSmallButton))
        sound->object().setLocalPosition(fromTop(mid, row2));
    smallButton(canvas, "RateButton", {right, row2}, "Rate us", self, &Script::Rate);
    // Sits alone in a third row, 180 below the second like that one below the first, and ends at
    // 2675 of the layout's 2732.
    smallButton(canvas, "StatisticsButton", {mid, 2600}, "Statistics", self,
                &Script::loadStatisticsScreen);
}

}  // namespace game::scenes
