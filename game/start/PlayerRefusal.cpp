/*
 * Turns a refused player key into a single dialog on the current scene. The hook installed in
 * Requests receives the engine, finds a parent object and opens the dialog there, unless a child
 * with the dialog's name is still alive. Only the first button changes the stored player.
 */
#include "game/start/PlayerRefusal.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/net/Requests.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/Templates.h"

namespace game {
namespace {

constexpr char kDialogName[] = "PlayerRefusedDialog";

// The scene's canvas (tagged "canvas"), else its first root object.
engine::Object* dialogParent(engine::Engine& engine) {
    if (engine::Object* canvas = engine.findWithTag("canvas")) return canvas;
    // Without a canvas, the first root not already marked destroyed serves; null means there is
    // nowhere to show the dialog.
    for (const auto& root : engine.roots())
        if (!root->isDestroyed()) return root.get();
    return nullptr;
}

}  // namespace

void installPlayerRefusal() {
    Requests::playerRefused = [](engine::Engine& engine) { showPlayerRefusal(engine); };
}

void showPlayerRefusal(engine::Engine& engine) {
    engine::Object* parent = dialogParent(engine);
    if (!parent) return;
    // One dialog is enough however many exchanges were refused.
    if (engine::Object* shown = parent->findChild(kDialogName); shown && !shown->isDestroyed())
        return;
    DialogContent content;
    content.str = kPlayerRefusedText;
    content.str2 = kPlayerRefusedText2;
    content.str3 = "";
    content.fontsize1 = 52;
    content.fontsize2 = 56;
    content.buttonNames = {kStartAnewButton, kNotNowButton};
    content.onClick = [](std::int32_t id) {
        if (id != 0) return;
        engine::log::info("Starting anew as a new player");
        // The identity is replaced before the scene loads, because the home screen's start reads
        // Globals.firstGame to choose between registering and asking for a profile.
        Globals.startAsNewPlayer();
        UIManagerScript::loadScene("StartNew");
    };
    if (dialogController* d = openDialog(parent, content))
        d->object().parent()->setName(kDialogName);
}

}  // namespace game
