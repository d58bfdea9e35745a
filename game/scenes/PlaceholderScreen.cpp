#include "game/scenes/PlaceholderScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Palette.h"
#include "game/scenes/SceneKit.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = engine::ui::palette;
using engine::Object;

// Returns the component and not the canvas, since the caller needs both and can reach the canvas
// through the component's object().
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

}  // namespace

void PlaceholderScreen::start() {
    Globals.initialize();
}

void PlaceholderScreen::homeClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    UIManagerScript::loadScene("StartNew");
}

void buildPlaceholderScene(const std::string& sceneName, const std::string& title) {
    PlaceholderScreen* screen = placeholderCanvas(sceneName);
    Object* canvas = &screen->object();
    // The x of 632.5 is the middle of the 1265-unit layout width; the second number counts down
    // from the top.
    label(canvas, "Title", title, {96, pal::white, true}, {1100, 260}, fromTop(632.5f, 700));
    label(canvas, "SceneName", "Screen \"" + sceneName + "\"", {52, pal::mutedText}, {1100, 100},
          fromTop(632.5f, 880));
    label(canvas, "Message", "This screen comes in a later version.", {60, pal::white}, {1100, 200},
          fromTop(632.5f, 1100));
    // The button keeps a reference that is tested on each click, so a click after the component is
    // gone is ignored.
    const auto self = screen->refAs<PlaceholderScreen>();
    button(canvas, "HomeButton", "Home screen", fromTop(632.5f, 1500), {900, 190}, kPrimary,
           [self] {
               if (auto* s = self.get()) s->homeClicked();
           });
}

}  // namespace game::scenes
