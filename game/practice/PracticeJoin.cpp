/*
 * Sends a practice join and turns its outcome into a scene change or a dialog. One join runs at a
 * time: send raises the pending flag, and both the answer and the connection failure lower it
 * before they do anything else. A good answer is stored before the game scene loads, since that
 * scene reads its board from the shared state.
 */
#include "game/practice/PracticeJoin.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/net/REST2020.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/state/ServerAnswers.h"
#include "game/widgets/Templates.h"
#include "protocol/JoinResponse.h"

namespace game::practice {

void leaveForHome(engine::Object* parent, const std::string& text) {
    DialogContent d;
    d.str = text;
    d.buttonNames = {Globals.okTxt};
    d.onClick = [](std::int32_t) { UIManagerScript::loadScene("StartNew"); };
    openDialog(parent, d);
}

void PracticeJoin::send() {
    // A second press while a join is on its way is dropped, so two answers can't both load the
    // scene.
    if (pending_) return;
    auto* rest = getComponent<REST2020>();
    if (!rest) rest = object().addComponent<REST2020>();
    pending_ = true;
    // The callbacks hold a handle and not `this`, so an answer that finds the component gone does
    // nothing.
    const auto self = refAs<PracticeJoin>();
    auto done = [self](engine::net::WebRequest& www) {
        if (auto* s = self.get()) s->onJoinComplete(www);
    };
    auto failed = [self](engine::net::WebRequest& www) {
        if (auto* s = self.get()) s->onJoinError(www);
    };
    if (Globals.gameMode == Globals::GAMEMODES::LEARNER)
        requests_.joinLearner(rest, done, failed);
    else
        requests_.joinSolo(rest, done, failed);
}

void PracticeJoin::onJoinComplete(engine::net::WebRequest& www) {
    pending_ = false;
    auto read = protocol::JoinResponse::CreateFromJSON(www.body());
    if (!read) {
        // A body that is not a record has had its error line from the reader already.
        if (!read.failed) engine::log::error("Could not parse join single response!!!!!");
        return leaveForHome(&object(), Globals.connectionerrSoloTxt);
    }
    if (!applyPracticeJoin(*read)) return leaveForHome(&object(), Globals.connectionerrSoloTxt);
    UIManagerScript::loadScene("gameSolo");
}

void PracticeJoin::onJoinError(engine::net::WebRequest&) {
    // Lowered before the dialog opens, or send would ignore the "Retry" press.
    pending_ = false;
    DialogContent d;
    d.str = Globals.connectionerrSoloTxt;
    d.buttonNames = {Globals.okTxt, Globals.retryTxt};
    d.onClick = [self = refAs<PracticeJoin>()](std::int32_t id) {
        auto* s = self.get();
        if (!s) return;
        // The id is the button's place in buttonNames, counted from 0: 0 is "OK", 1 is "Retry".
        if (id == 1) return s->send();
        if (s->onGiveUp) s->onGiveUp();
    };
    openDialog(&object(), d);
}

}  // namespace game::practice
