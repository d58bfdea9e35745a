/*
 * Runs the request cycle the rank screens share. load() sets loading_ and calls the screen's
 * send(); the callbacks end in answered() or failed(), which clear loading_, and update() turns
 * that flag into the spinner's visibility. A failed request also opens a dialog whose retry button
 * leads back to load().
 */
#include "game/ranks/RankScreen.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "protocol/FormFields.h"
#include "protocol/Paths.h"

namespace game::ranks {

void RankScreen::start() {
    Globals.initialize();
    opened();
    load();
}

void RankScreen::update() {
    // Switches the spinner object only when its state differs from loading_, not on each frame.
    if (engine::Object* s = spinner.get(); s && s->activeSelf() != loading_) s->setActive(loading_);
    if (engine().input().keyDown(engine::Key::Escape)) backClicked();
}

void RankScreen::load() {
    if (auto* n = notice.get()) n->object().setActive(false);
    // Without a runner no answer could ever clear loading_, so the method leaves before setting it
    // and the spinner stays hidden.
    if (!runner()) return;
    // Set before send(), so that a callback arriving during the call still leaves the flag false.
    loading_ = true;
    send();
}

void RankScreen::backClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    UIManagerScript::loadScene("StartNew");
}

REST2020* RankScreen::runner() {
    auto* r = object().getComponent<REST2020>();
    if (!r) engine::log::error("The screen " + object().name() + " has no request runner");
    return r;
}

bool RankScreen::answered(engine::net::WebRequest& www, const std::string& what,
                          const std::string& failedTxt) {
    // Cleared before the status is looked at, so an error status ends the wait too.
    loading_ = false;
    if (www.status() < 400) return true;
    engine::log::error(what + " answer has status " + std::to_string(www.status()));
    showNotice(failedTxt);
    return false;
}

void RankScreen::failed(const std::string& noticeTxt) {
    loading_ = false;
    showNotice(noticeTxt);
    // One dialog at a time: a second failure while it is open keeps it.
    if (dialog_) return;
    DialogContent d;
    d.str = Globals.connectionerrTxt;
    d.buttonNames = {Globals.okTxt, Globals.retryTxt};
    // The dialog can outlive the screen, so its click handler holds a Ref and does nothing once
    // the screen is gone.
    const auto self = refAs<RankScreen>();
    d.onClick = [self](std::int32_t id) {
        if (auto* s = self.get()) s->onDialogClick(id);
    };
    if (dialogController* w = openDialog(&object(), d)) {
        engine::Object* root = w->object().parent();
        dialog_ = root ? root->ref() : w->object().ref();
    }
}

void RankScreen::onDialogClick(int id) {
    // Forgotten before load(), so that a failure of the retried request can open a new dialog.
    dialog_ = {};
    // Ids follow the order of buttonNames: 0 is OK, 1 is Retry.
    if (id == 1) load();
}

void RankScreen::showNotice(const std::string& text) {
    if (auto* n = notice.get()) {
        n->setText(text);
        n->object().setActive(true);
    }
}

void RankScreen::logEmpty(const std::string& what) {
    engine::log::error(what + " answer holds no record");
}

void globalrankRequest(REST2020* urlLoader, REST2020::Callback onComplete,
                       REST2020::Callback onError) {
    // Neither callback runs on this path.
    if (!urlLoader || urlLoader->isDestroyed()) {
        engine::log::error("No request runner to send " +
                           std::string(protocol::paths::kGlobalRank));
        return;
    }
    urlLoader->POST(
        Globals.server + protocol::paths::kGlobalRank,
        {{protocol::fields::kId, Globals.id}, {protocol::fields::kPlayername, Globals.playername}},
        {}, std::move(onComplete), std::move(onError));
}

}  // namespace game::ranks
