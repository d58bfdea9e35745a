/*
 * Supplies the builders for three named templates: a star that carries its flight controller, a
 * store popup and a settings popup. Both popups start from one shared widget panel and refill its
 * children, found by name. The builders are registered as functions, not as finished objects.
 */
#include "game/scenes/ClassicTemplates.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/classic/CLStarController.h"
#include "game/scenes/SceneKit.h"
#include "game/state/Globals.h"
#include "game/widgets/Palette.h"
#include "game/widgets/Templates.h"
#include "game/widgets/soundBtnController.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::Object;

Object* buildStar() {
    Object* star = engine::createObject(std::string(kClassicStarTemplate));
    ui::rectTransformOf(*star).setSizeDelta({90, 90});
    image(star, ui::Sprite::star(90, palette::accent));
    star->addComponent<CLStarController>();
    return star;
}

// A missing child, or one without a Text component, is skipped silently, so renaming Title or Text
// in the panel would leave the panel's own wording in place.
void setChildText(Object* root, const char* child, const std::string& text) {
    if (Object* o = root->findChild(child))
        if (auto* t = o->getComponent<ui::Text>()) t->setText(text);
}

// A popup panel from the widget templates with a title and a text.
Object* popup(std::string name, const std::string& title, const std::string& text) {
    Object* root = engine::Template::named(widgetTemplates::kPopupPanel).instantiate();
    if (!root) return nullptr;
    root->setName(std::move(name));
    setChildText(root, "Title", title);
    setChildText(root, "Text", text);
    return root;
}

Object* buildStore() {
    // The balance is written into the text as it stands when this runs; nothing here follows later
    // changes.
    return popup(std::string(kClassicStoreTemplate), "Coin Store",
                 "You have " + std::to_string(Globals.coins) +
                     " coins.\n\nCoin packs will be sold here in a later version.");
}

Object* buildSettings() {
    Object* root = popup(std::string(kClassicSettingsTemplate), "Settings", "Sound effects");
    if (!root) return nullptr;
    if (Object* text = root->findChild("Text")) {
        // The text box becomes a caption 150 units high, raised to 250, which leaves the sound
        // button its place at 60.
        ui::rectTransformOf(*text).setSizeDelta({1000, 150});
        text->setLocalPosition({0, 250, 0});
    }
    if (soundBtnController* sound = createSoundButton(root))
        sound->object().setLocalPosition({0, 60, 0});
    return root;
}

}  // namespace

void registerClassicTemplates() {
    // The popups instantiate a widget template by name, so those are registered here too.
    registerWidgetTemplates();
    engine::Template::add(std::string(kClassicStarTemplate), buildStar);
    engine::Template::add(std::string(kClassicStoreTemplate), buildStore);
    engine::Template::add(std::string(kClassicSettingsTemplate), buildSettings);
}

}  // namespace game::scenes
