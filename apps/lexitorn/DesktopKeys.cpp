#include "apps/lexitorn/DesktopKeys.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/headless/Targets.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace lexitorn {
namespace {

using engine::Object;
namespace ui = engine::ui;

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Presses `o`'s button when a finger could: active, interactable, not under something.
bool press(engine::Engine& engine, Object& o) {
    auto* button = o.getComponent<ui::Button>();
    if (!button || !button->isInteractable()) return false;
    if (engine::headless::coveringObject(engine, o, engine::headless::tapPointOf(o))) return false;
    return button->click();
}

void pressNamed(engine::Engine& engine, const char* name) {
    if (Object* o = engine.find(name)) press(engine, *o);
}

// The first active rack key showing `letter` (compared without case) that can be pressed.
void pressRackKey(engine::Engine& engine, char letter) {
    Object* key = nullptr;
    engine::headless::forEachInDrawOrder(engine, [&](Object& o) {
        if (key || !o.activeInHierarchy() || o.tag() != "tg_cltouchletter") return;
        const auto* label = o.getComponentInChildren<ui::Text>();
        if (!label || label->text().size() != 1 || upper(label->text()[0]) != upper(letter)) return;
        auto* button = o.getComponent<ui::Button>();
        if (button && button->isInteractable()) key = &o;
    });
    if (key) press(engine, *key);
}

void handleFrame(engine::Engine& engine, const std::function<void()>& screenshot) {
    const engine::Input& input = engine.input();
    if (input.keyDown(engine::Key::F12) && screenshot) screenshot();
    if (!isClassicLevel(engine.sceneName()) || engine.sceneLoadPending()) return;
    if (auto* events = engine.findService<ui::EventSystem>(); events && events->focusedField())
        return;
    for (const engine::InputEvent& e : input.frameEvents()) {
        if (e.type == engine::InputEvent::Type::Text) {
            for (char c : e.text)
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) pressRackKey(engine, c);
        } else if (e.type == engine::InputEvent::Type::KeyDown) {
            switch (e.key) {
                case engine::Key::Backspace:
                    pressNamed(engine, "ClearButton");
                    break;
                case engine::Key::Enter:
                    pressNamed(engine, "SubmitButton");
                    break;
                case engine::Key::Space:
                    pressNamed(engine, "MixButton");
                    break;
                default:
                    break;
            }
        }
    }
}

}  // namespace

bool isClassicLevel(std::string_view scene) {
    return scene == "ClassicGame" || scene == "ClassicGameUntimed";
}

void installDesktopKeys(engine::Engine& engine, std::function<void()> screenshot) {
    engine.addPhaseHook(engine::Phase::Pointer, [&engine, screenshot = std::move(screenshot)] {
        engine::guarded("desktop keys", [&] { handleFrame(engine, screenshot); });
    });
}

}  // namespace lexitorn
