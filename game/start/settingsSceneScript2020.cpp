/*
 * Changes the nickname by a round trip to the server. The dialog's callback delivers the typed
 * name, a POST carries it with the old one, and the answer's name goes into Globals, the key-value
 * store and the label. Until a readable answer with a name arrives, Globals.playername is
 * untouched, so a failure on the way leaves the old name in use. The object must carry a REST2020
 * runner.
 */
#include "game/start/settingsSceneScript2020.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/storage/KeyValueStore.h"
#include "game/net/REST2020.h"
#include "game/net/Requests.h"
#include "game/start/AnswerReading.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"
#include "game/widgets/Templates.h"
#include "game/widgets/inputDialogController.h"
#include "protocol/FormFields.h"
#include "protocol/Paths.h"
#include "protocol/updateNameResponse.h"

namespace game {

void settingsSceneScript2020::start() {
    Globals.scene = Globals::SCENES::SETTINGS;
    Globals.initialize();
    updateText();
}

void settingsSceneScript2020::update() {
    if (engine().input().keyDown(engine::Key::Escape)) prevScene();
}

void settingsSceneScript2020::updateText() {
    if (auto* label = playername.get()) label->setText(Globals.playername);
}

void settingsSceneScript2020::prevScene() {
    UIManagerScript::loadScene("StartNew");
}

void settingsSceneScript2020::changeName() {
    // The copy becomes a child of this object; null means no dialog was made and there is nothing
    // to wire up.
    engine::Object* dialog = instantiateOnTop(inputDialogTemplate, &object());
    if (!dialog) return;
    dialog->setLocalPosition({0, 100, 0});
    engine::Object* window = dialog->findChild("DialogWindow");
    // The controller is looked up on the "DialogWindow" child rather than on the root; a template
    // without that child or component gets an error line and stays without a delegate.
    auto* controller = window ? window->getComponent<inputDialogController>() : nullptr;
    if (!controller) {
        engine::log::error("The nickname dialog has no DialogWindow");
        return;
    }
    // The delegate holds a Ref instead of a bare this, so a button pressed after this component
    // has gone does nothing.
    controller->setDelegate(
        [self = refAs<settingsSceneScript2020>()](std::int32_t id, const std::string& name) {
            if (auto* s = self.get()) s->onInputDialogButtonClick(id, name);
        });
}

void settingsSceneScript2020::onInputDialogButtonClick(std::int32_t, const std::string& name) {
    engine::log::info("Entered Name " + name);
    // Counted in UTF-16 units: "Al" has 2 and is dropped silently, "Ann" has 3 and is sent. A
    // character outside the basic plane counts as 2, so one such emoji plus a letter passes.
    if (text::utf16Length(name) <= 2) return;
    auto* runner = object().getComponent<REST2020>();
    if (!runner) {
        engine::log::error("No request runner to send the name change");
        return;
    }
    namespace f = protocol::fields;
    const auto self = refAs<settingsSceneScript2020>();
    // Old and new name travel together, and Globals.playername still holds the old one here. The
    // success handler is wrapped by noticingRefusal, the error handler is not.
    runner->POST(Globals.server + protocol::paths::kUpdatePlayername,
                 {{f::kId, Globals.id},
                  {f::kPlayername, Globals.playername},
                  {f::kNewPlayername, name},
                  {f::kFbId, Globals.playerFBId}},
                 {},
                 Requests::noticingRefusal(runner,
                                           [self](engine::net::WebRequest& www) {
                                               if (auto* s = self.get())
                                                   s->onUpdateRequestComplete(www);
                                           }),
                 [self](engine::net::WebRequest& www) {
                     if (auto* s = self.get()) s->onUpdateError(www);
                 });
}

void settingsSceneScript2020::onUpdateRequestComplete(engine::net::WebRequest& www) {
    auto answer = readAnswer<protocol::updateNameResponse>(www, "name change");
    // readAnswer has already logged why there is no record, so this only stops.
    if (!answer) return;
    // An answer without a name would clear the nickname; the old one stays instead.
    if (!answer->playername || answer->playername->empty()) {
        engine::log::error("The name change answer holds no name");
        return;
    }
    // The server's spelling is taken, not the typed text, which may differ from it. The label is
    // refreshed last because updateText reads Globals.playername.
    Globals.playername = *answer->playername;
    auto& store = engine::KeyValueStore::shared();
    store.setString("playername", Globals.playername);
    store.save();
    updateText();
}

void settingsSceneScript2020::onUpdateError(engine::net::WebRequest& www) {
    // Only logged: nothing was changed before the answer, so there is nothing to undo.
    engine::log::info(www.body());
}

}  // namespace game
