#include "game/scenes/PlaceholderScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Palette.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/scenes/SceneKit.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/soundBtnController.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = engine::ui::palette;
using engine::Object;

PlaceholderScreen* placeholderCanvas(const std::string& sceneName) {
    enablePointerEvents();
    registerWidgetTemplates();
    createSoundManager();
    Object* canvas = ui::createCanvas(sceneName + "Canvas");
    background(canvas);
    auto* screen = canvas->addComponent<PlaceholderScreen>();
    screen->sceneName = sceneName;
    return screen;
}

const ButtonStyle kPrimary{pal::accent, pal::onAccent, 68};
const ButtonStyle kSecondary{pal::panel, pal::letterPurple, 60};

}  // namespace

void PlaceholderScreen::start() {
    Globals.initialize();
}

void PlaceholderScreen::homeClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    UIManagerScript::loadScene("StartNew");
}

void PlaceholderScreen::playDemoClicked(bool timed) {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    startDemoClassicGame(timed);
}

void buildPlaceholderScene(const std::string& sceneName, const std::string& title) {
    PlaceholderScreen* screen = placeholderCanvas(sceneName);
    Object* canvas = &screen->object();
    label(canvas, "Title", title, {96, pal::white, true}, {1100, 260}, fromTop(632.5f, 700));
    label(canvas, "SceneName", "Screen \"" + sceneName + "\"", {52, pal::mutedText}, {1100, 100},
          fromTop(632.5f, 880));
    label(canvas, "Message", "This screen comes in a later version.", {60, pal::white}, {1100, 200},
          fromTop(632.5f, 1100));
    const auto self = screen->refAs<PlaceholderScreen>();
    button(canvas, "HomeButton", "Home screen", fromTop(632.5f, 1500), {900, 190}, kPrimary,
           [self] {
               if (auto* s = self.get()) s->homeClicked();
           });
}

void buildStartPlaceholder() {
    PlaceholderScreen* screen = placeholderCanvas("StartNew");
    Object* canvas = &screen->object();
    label(canvas, "Title", "Lexitorn", {150, pal::accent, true}, {1100, 260}, fromTop(632.5f, 420));
    label(canvas, "Subtitle", "Find the hidden words", {64, pal::white}, {1100, 120},
          fromTop(632.5f, 620));
    label(canvas, "Message",
          "This home screen is a stand-in. Play the three built-in classic levels here; "
          "joining games on the server, the contest and the practice modes come in a later "
          "version.",
          {52, pal::mutedText}, {1050, 360}, fromTop(632.5f, 900));
    const auto self = screen->refAs<PlaceholderScreen>();
    button(canvas, "PlayClassicButton", "Play Classic", fromTop(632.5f, 1400), {900, 200}, kPrimary,
           [self] {
               if (auto* s = self.get()) s->playDemoClicked(true);
           });
    button(canvas, "PlayUntimedButton", "Classic without timer", fromTop(632.5f, 1660), {900, 200},
           kSecondary, [self] {
               if (auto* s = self.get()) s->playDemoClicked(false);
           });
    if (soundBtnController* sound = createSoundButton(canvas))
        sound->object().setLocalPosition(fromTop(632.5f, 2100));
}

}  // namespace game::scenes
