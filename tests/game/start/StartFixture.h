#pragma once
// Scene tests of the home, settings and store screens: the classic scene fixture (headless
// engine with the game's scenes, fresh shared state on a temporary store, recording audio
// and services) plus a scripted HTTP server on 127.0.0.1 that answers each path as told and
// records what it received.
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/net/WebRequests.h"
#include "engine/services/CallRecord.h"
#include "engine/services/Platform.h"
#include "game/start/startSceneScript2020.h"
#include "game/widgets/dialogController.h"
#include "protocol/JoinResponse.h"
#include "tests/game/classic/ClassicFixture.h"
#include "tests/game/net/NetTestSupport.h"

namespace game::testing {

class StartTest : public ClassicTest {
  protected:
    void SetUp() override {
        for (const char* v :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(v);
        ClassicTest::SetUp();
        // The first call loads the stored player state and chooses the server; the scenes'
        // later calls keep the address set here.
        Globals.initialize();
        Globals.server = server_.base();
        Globals.eventSink = [this](std::string_view name, const Globals::EventParameters& p) {
            events_.push_back({std::string(name), p});
        };
        dialogController::str = dialogController::str2 = dialogController::str3 = "";
    }

    // Loads "StartNew" and runs the frame in which its scripts start.
    void home() {
        ASSERT_TRUE(d().loadScene("StartNew"));
        d().step();
        ASSERT_EQ(eng().sceneName(), "StartNew");
    }
    startSceneScript2020* script() { return eng().findComponent<startSceneScript2020>(); }

    // Runs frames (real time passing for the loopback answers) until `done` or ~5 s.
    template <class Done>
    bool pumpUntil(Done done) {
        for (int i = 0; i < 500; ++i) {
            if (done()) return true;
            d().step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        return done();
    }
    // Runs frames until the server has received `n` requests in all.
    bool received(std::size_t n) {
        return pumpUntil([&] { return server_.count() >= n; });
    }
    // Runs frames until no request of this scene is in flight any more, including those that
    // answers handled meanwhile sent in turn.
    void settle() {
        for (int round = 0; round < 10; ++round) {
            pumpUntil([&] { return engine::net::WebRequests::shared().pending() == 0; });
            d().step(2);
            if (engine::net::WebRequests::shared().pending() == 0) return;
        }
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& r : server_.received()) out.push_back(r.target);
        return out;
    }
    void answer(const std::string& path, std::string body, int status = 200) {
        server_.reply(path, Reply{status, std::move(body)});
    }

    // The window controller of the last dialog named `name` under the canvas, or null.
    dialogController* dialogWindow(const char* name) {
        dialogController* last = nullptr;
        for (const auto& r : eng().roots())
            for (const auto& c : r->children())
                if (!c->isDestroyed() && c->name() == name)
                    if (engine::Object* w = c->findChild("DialogWindow"))
                        last = w->getComponent<dialogController>();
        return last;
    }
    // Clicks button `id` of a dialog and waits out its closing animation.
    void clickDialog(dialogController* w, int id) {
        ASSERT_NE(w, nullptr);
        w->buttonClicked(id);
        d().advance(0.6);
    }

    struct Event {
        std::string name;
        Globals::EventParameters parameters;
    };
    const std::vector<Event>& loggedEvents() const { return events_; }

    static protocol::JoinResponse contestAnswer(const char* state, int conquest, int score,
                                                int rank, int elapsed) {
        protocol::JoinResponse a;
        a.state = state;
        a.conquesttime = conquest;
        a.scoretime = score;
        a.ranktime = rank;
        a.elapsedtime = elapsed;
        a.bestscore = 120;
        a.playername = "Ana";
        if (std::string(state) == "RUNNING") {
            for (char c = 'a'; c <= 's'; ++c) a.boardletters.emplace_back(1, c);
            a.words = {"abc", "abcdef", "ab", "abcd"};
            a.keywordpath = {"1", "2", "3"};
        }
        return a;
    }

    RecordingServer server_;
    std::vector<Event> events_;
};

}  // namespace game::testing
