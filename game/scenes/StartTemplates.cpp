// The home screen's dialog templates, built on the widget template "Dialog": the countdown
// before a contest and the error dialog of the joins.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/StartScreens.h"
#include "game/widgets/Palette.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/dialogController.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::Object;

constexpr std::string_view kWideDialogButton = "StartWideDialogButton";

// Moves and resizes a child of the dialog window.
Object* place(Object* window, const char* child, engine::Vec2 size, engine::Vec3 at) {
    Object* o = window ? window->findChild(child) : nullptr;
    if (!o) return nullptr;
    ui::rectTransformOf(*o).setSizeDelta(size);
    o->setLocalPosition(at);
    return o;
}

// A dialog button wide enough for "Try Solo Classic" on one line.
Object* buildWideDialogButton() {
    Object* b = engine::Template::named(widgetTemplates::kDialogButton).instantiate();
    if (!b) return nullptr;
    b->setName(std::string(kWideDialogButton));
    resizeButton(*b, {490, 150});
    if (Object* text = b->findChild("Text")) {
        if (auto* t = text->getComponent<ui::Text>()) {
            t->setFontSize(48);
            t->setWrap(false);
        }
    }
    return b;
}

Object* buildCountdownDialog() {
    Object* root = engine::Template::named(widgetTemplates::kDialog).instantiate();
    if (!root) return nullptr;
    root->setName("CountdownDialog");
    Object* window = root->findChild("DialogWindow");
    place(window, "Text", {1000, 200}, {0, 340, 0});
    place(window, "Text2", {1000, 380}, {0, 90, 0});
    place(window, "Text3", {1000, 120}, {0, -160, 0});
    place(window, "buttonHolder", {1060, 160}, {0, -350, 0});
    if (auto* dc = window ? window->getComponent<dialogController>() : nullptr)
        dc->buttonTemplate = engine::Template::named(kWideDialogButton);
    // The timer's own label: the window shows the seconds in its large middle text.
    ui::Text* hidden = label(root, "TimerText", "", {56, palette::white}, {300, 100});
    hidden->object().setActive(false);
    auto* timer = root->addComponent<TimerController>();
    timer->setTimerLabel(hidden);
    return root;
}

Object* buildErrorDialog() {
    // Only the first shared text is set for an error: the template has no other line.
    Object* root = engine::Template::named(widgetTemplates::kMessageDialog).instantiate();
    if (!root) return nullptr;
    root->setName("ErrorDialog");
    Object* window = root->findChild("DialogWindow");
    place(window, "Text", {980, 460}, {0, 150, 0});
    if (auto* t = window ? window->findChild("Text")->getComponent<ui::Text>() : nullptr)
        t->setFontStyle(ui::FontStyle::Bold);
    return root;
}

}  // namespace

void registerStartTemplates() {
    registerWidgetTemplates();
    engine::Template::add(std::string(kWideDialogButton), buildWideDialogButton);
    engine::Template::add(std::string(kCountdownDialogTemplate), buildCountdownDialog);
    engine::Template::add(std::string(kErrorDialogTemplate), buildErrorDialog);
}

}  // namespace game::scenes
