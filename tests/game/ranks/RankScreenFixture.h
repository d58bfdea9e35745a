#pragma once
// The leaderboard and profile screens on the headless engine with the game's scenes, and a
// reference server on 127.0.0.1 whose contest runs short cycles on a clock the test moves:
// a few players play several cycles, so that rankings and badge counters are the server's own.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/WebRequests.h"
#include "game/ranks/RankScreen.h"
#include "game/widgets/BadgeController.h"
#include "protocol/Records.h"
#include "tests/game/classic/ClassicFixture.h"
#include "tests/game/net/PlayerKeys.h"
#include "tests/server/http/TestServer.h"

namespace game::testing {

class RankScreenTest : public ClassicTest {
  protected:
    void SetUp() override {
        ClassicTest::SetUp();
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
        Globals.initialize();
        Globals.id = "me";
        Globals.playername = "gs_mira42k";
    }

    // Steps frames, letting transfers progress, until `done` holds (at most 5 s of waiting).
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            d().step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        return done();
    }
    ranks::RankScreen* screen() { return eng().findComponent<ranks::RankScreen>(); }
    // Opens `scene` and waits until its answer (or failure) has come; one more frame lets the
    // screen hide its spinner.
    void openAndSettle(const char* scene) {
        ASSERT_TRUE(d().loadScene(scene));
        d().step();
        ASSERT_EQ(eng().sceneName(), scene);
        ASSERT_TRUE(pumpUntil([&] { return screen() && !screen()->loading(); }));
        d().step();
    }
    bool shown(const char* name) {
        engine::Object* o = eng().find(name);
        return o && o->activeInHierarchy();
    }
    BadgeController* badge(int t) {
        engine::Object* o = eng().find("Badge" + std::to_string(t));
        return o ? o->getComponent<BadgeController>() : nullptr;
    }
    // "tick" for an earned badge, else its progress text.
    std::string badgeShows(int t) {
        BadgeController* b = badge(t);
        if (!b) return "<none>";
        if (b->tick && b->tick->object().activeSelf()) return "tick";
        engine::Object* text = b->object().findInChildren("Text");
        return text && text->activeSelf() ? text->getComponent<engine::ui::Text>()->text() : "";
    }
};

// The reference server with 3 s play phases and 1 s score and rank phases.
class ContestServer {
  public:
    static server::http::ServerOptions options() {
        server::http::ServerOptions o;
        o.contest.conquestMs = 3000;
        o.contest.scoreMs = 1000;
        o.contest.rankMs = 1000;
        o.boardPool = 1;  // every cycle plays the same board
        return o;
    }

    lexitorn::test::TestServer& server() { return server_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }

    // `cycles` contest cycles: the local player "me" finds every word first, Ann all but the
    // keyword, Bob the keyword; in the first cycle `extraPlayers` more players find one word
    // each. Then the clock moves past the last cycle's end.
    void playCycles(int cycles, int extraPlayers) {
        using lexitorn::test::joinWords;
        for (int k = 0; k < cycles; ++k) {
            const auto join = post("/join", {{"_id", "me"}, {"playername", "gs_mira42k"}});
            const auto board = protocol::JoinResponse::CreateFromJSON(join.body);
            ASSERT_TRUE(board && !board->words.empty()) << join.body;
            std::string keyword;
            for (const auto& id : board->keywordpath)
                keyword += board->boardletters.at(static_cast<std::size_t>(std::stoi(id) - 1));
            std::vector<std::string> others;
            for (const auto& w : board->words)
                if (w != keyword) others.push_back(w);
            submit("me", "gs_mira42k", joinWords(board->words));
            submit("ann", "Ann", joinWords(others));
            submit("bob", "gs_bor17q", keyword);
            for (int p = 0; k == 0 && p < extraPlayers; ++p) {
                // Between one word and all but the keyword: scores of every size.
                const std::size_t n = 1 + static_cast<std::size_t>(p) % others.size();
                submit("p" + std::to_string(p), nameOf(p),
                       joinWords({others.begin(), others.begin() + static_cast<long>(n)}));
            }
            server_.advance(server_.times().lengthMs());
        }
    }
    lexitorn::test::Reply post(const std::string& path, const lexitorn::test::Fields& fields) {
        return server_.post(path, withTestSecret(fields));
    }

  private:
    static std::string nameOf(int p) {
        static const char* const kNames[] = {
            "Ana",  "Cem",   "gs_dilek5", "Eren", "Fatma", "Gul",   "gs_hakan", "Ilke",
            "Jale", "Kerem", "gs_lale70", "Mert", "Nehir", "gs_oz", "Pelin",    "Rüzgar"};
        return std::string(kNames[p % 16]) + (p >= 16 ? std::to_string(p / 16) : "");
    }
    void submit(const std::string& id, const std::string& name, const std::string& words) {
        const auto r = post("/score_submit", {{"_id", id}, {"playername", name}, {"words", words}});
        ASSERT_EQ(r.status, 200) << r.body;
    }

    lexitorn::test::TestServer server_{options()};
};

}  // namespace game::testing
