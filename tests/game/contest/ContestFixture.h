#pragma once
// Scene tests of the contest: the classic scene fixture (headless engine with the game's
// scenes, a fresh shared state on a temporary store, a recording audio device, local
// services) plus the reference server on 127.0.0.1 with short contest cycles and a contest
// clock that follows the game's virtual time, so both see the same phases. The server can be
// stopped and started again on the same port, and a second player posts through HTTP.
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequests.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RecyclingListView.h"
#include "game/board/BoardPlay.h"
#include "game/board/letterControllerScript.h"
#include "game/contest/gameSceneScript2020.h"
#include "game/state/TutorialHelperCls.h"
#include "game/widgets/dialogController.h"
#include "game/widgets/topinfoController.h"
#include "server/hex/HexBoard.h"
#include "tests/game/classic/ClassicFixture.h"
#include "tests/game/net/PlayerKeys.h"
#include "tests/server/http/TestServer.h"

namespace game::testing {

class ContestTest : public ClassicTest {
  protected:
    // Short cycles: 40 s of play, 4 s of scores, 12 s of ranking.
    static constexpr std::int64_t kPlayMs = 40000, kScoreMs = 4000, kRankMs = 12000;
    static constexpr std::int64_t kCycleMs = kPlayMs + kScoreMs + kRankMs;
    // Another player of the contest.
    static constexpr const char* kRivalId = "2024010100000000002";

    void SetUp() override {
        for (const char* v :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(v);
        ClassicTest::SetUp();
        // The first call loads the player and chooses the server; later calls keep it.
        Globals.initialize();
        Globals.firstGame = false;
        TutorialHelperCls::tutorialOK = 1;
        engine::KeyValueStore::shared().setInt("tutorial", 1);
        // The game's clock is at 0; the server's runs 1 s into its 1000th cycle.
        origin_ = 1000 * kCycleMs + 1000 - static_cast<std::int64_t>(eng().time() * 1000);
        syncClock();
        startServer(0);
        dialogController::str = dialogController::str2 = dialogController::str3 = "";
    }
    void TearDown() override {
        stopServer();
        letterControllerScript::guessIdx.clear();
        ClassicTest::TearDown();
    }

    void startServer(int port) {
        server::http::ServerOptions o;
        o.host = "127.0.0.1";
        o.port = port;
        o.dataDir = folder_.path();
        o.seed = 20261224;
        o.logRequests = false;
        o.threads = 4;
        o.dictionary = lexitorn::test::sharedDictionary();
        o.contest.conquestMs = kPlayMs;
        o.contest.scoreMs = kScoreMs;
        o.contest.rankMs = kRankMs;
        o.clock = [this] { return now_.load(); };
        std::string error;
        server_ = server::http::GameServer::create(o, &error);
        ASSERT_TRUE(server_) << error;
        ASSERT_TRUE(server_->bind(&error)) << error;
        ASSERT_TRUE(server_->start());
        port_ = server_->port();
        Globals.server = "http://127.0.0.1:" + std::to_string(port_);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    }
    void stopServer() {
        client_.reset();
        if (server_) server_->stop();
        server_.reset();
    }
    void restartServer() {
        stopServer();
        startServer(port_);
    }

    // The server's contest clock follows the game's clock.
    void syncClock() { now_ = origin_ + static_cast<std::int64_t>(eng().time() * 1000); }
    // Milliseconds into the server's current cycle.
    std::int64_t cycleMs() const { return now_.load() % kCycleMs; }

    // One frame, with a little real time for the loopback answers. While a request is on its
    // way the frame waits for it (up to 100 ms), so a slow machine does not run the game's
    // clock, and the server's phases with it, ahead of the answers.
    void frame() {
        d().step();
        syncClock();
        auto& requests = engine::net::WebRequests::shared();
        requests.waitForActivity(std::chrono::milliseconds(requests.pending() > 0 ? 100 : 2));
    }
    // Frames until `done`, at most `frames` of them.
    bool pumpUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Frames for `seconds` of game time.
    void run(double seconds) {
        const double end = eng().time() + seconds;
        while (eng().time() < end) frame();
    }
    // Frames until no request is in flight and the scene waits for no score post.
    bool settle() {
        frame();
        return pumpUntil([this] {
            auto* s = script();
            return engine::net::WebRequests::shared().pending() == 0 &&
                   (!s || !s->submitInFlight());
        });
    }

    // From the home screen's contest button to the contest scene's first frame.
    void joinFromHome() {
        ASSERT_TRUE(d().loadScene("StartNew"));
        frame();
        tapOn(eng().find("PlayContestButton"));
        ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "Game2020"; }));
        frame();
        ASSERT_NE(script(), nullptr);
        settle();
    }
    contest::gameSceneScript2020* script() {
        return eng().findComponent<contest::gameSceneScript2020>();
    }

    // A board of A's whose only word is AAA, as a join would leave it, with the phase lengths
    // given in milliseconds, from the start of the cycle.
    static void useBoardOfA(int playMs, int scoreMs, int rankMs) {
        Globals.boardletters.assign(19, "A");
        Globals.words = {"AAA"};
        Globals.keywordpath = {1, 2, 3};
        Globals.keyword = "AAA";
        Globals.conquesttime = playMs, Globals.scoretime = scoreMs, Globals.ranktime = rankMs;
        Globals.timeSum = playMs + scoreMs + rankMs;
        Globals.elapsedtime = 0;
    }

    // A path of cells spelling `word` on the board (ids 1..19), or none.
    static std::vector<int> pathOf(const std::string& word) {
        std::vector<int> path;
        std::function<bool(int, std::size_t)> walk = [&](int id, std::size_t at) {
            if (Globals.boardletters[static_cast<std::size_t>(id - 1)] != word.substr(at, 1))
                return false;
            for (int used : path)
                if (used == id) return false;
            path.push_back(id);
            if (at + 1 == word.size()) return true;
            for (int next : Globals.possiblePaths.at(id - 1))
                if (next + 1 != id && walk(next + 1, at + 1)) return true;
            path.pop_back();
            return false;
        };
        for (int id = 1; id <= 19; ++id)
            if (walk(id, 0)) return path;
        return {};
    }
    // A shown word of at least `minLetters` letters that the board can trace, not `except`.
    static std::string traceableWord(std::size_t minLetters, const std::string& except = "") {
        for (const auto& w : Globals.words)
            if (w.size() >= minLetters && w != except && w != Globals.keyword && !pathOf(w).empty())
                return w;
        return {};
    }

    letterControllerScript* cell(int id) {
        for (engine::Object* o : eng().findAllWithTag("tg_letter"))
            if (auto* c = o->getComponent<letterControllerScript>())
                if (c->id == id) return c;
        return nullptr;
    }
    engine::Vec2 screenOf(int id) {
        engine::ui::updateLayout(eng(), engine::ui::EventSystem::screenSize());
        return engine::ui::screenPointOf(cell(id)->object());
    }
    // Presses the first cell with a finger, slides through the others and lifts.
    void slide(const std::vector<int>& ids) {
        ASSERT_FALSE(ids.empty());
        engine::Vec2 at = screenOf(ids.front());
        d().pointerDown(at.x, at.y, 0);
        frame();
        for (std::size_t k = 1; k < ids.size(); ++k) {
            const engine::Vec2 to = screenOf(ids[k]);
            for (int i = 1; i <= 6; ++i) {
                const float t = static_cast<float>(i) / 6.0f;
                d().pointerMove(at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t, 0);
                frame();
            }
            at = to;
        }
        d().pointerUp(at.x, at.y, 0);
        frame();
    }
    void trace(const std::string& word) {
        const auto path = pathOf(word);
        ASSERT_FALSE(path.empty()) << word;
        slide(path);
    }

    // A post straight to the server (another player's, or the game's own player's with its
    // fields from asPlayer()).
    lexitorn::test::Reply post(const std::string& path, const lexitorn::test::Fields& fields) {
        auto res = client_->Post(path.c_str(), lexitorn::test::formEncode(withTestSecret(fields)),
                                 "application/x-www-form-urlencoded");
        if (!res) return {};
        return {res->status, res->body};
    }
    // The fields that name the game's player: the id, and the secret once the server gave one
    // (a player held to a secret is served only with it; one without is refused with any).
    static lexitorn::test::Fields asPlayer() {
        lexitorn::test::Fields f = {{"_id", Globals.id}};
        if (!Globals.playerSecret.empty()) f.emplace_back("_secret", Globals.playerSecret);
        return f;
    }
    // The player's score in the server's ranking of the running cycle (-1 when absent).
    int serverScoreOf(const std::string& id) {
        const auto r =
            post("/gamerank", id == Globals.id ? asPlayer() : lexitorn::test::Fields{{"_id", id}});
        const auto rows = r.json().value("score", nlohmann::json::array());
        for (const auto& row : rows)
            if (row.value("_id", "") == id) return row.value("points", 0);
        return -1;
    }

    // Texts of the live banners.
    std::vector<std::string> banners() {
        std::vector<std::string> out;
        std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
            if (o.isDestroyed()) return;
            if (auto* b = o.getComponent<topinfoController>())
                if (auto* t = b->txtObj.get()) out.push_back(t->text());
            for (const auto& c : o.children()) walk(*c);
        };
        for (const auto& r : eng().roots()) walk(*r);
        return out;
    }
    // The window of the newest open dialog, or null.
    dialogController* openDialogWindow() {
        dialogController* last = nullptr;
        std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
            if (o.isDestroyed()) return;
            if (auto* w = o.getComponent<dialogController>())
                if (!w->closing()) last = w;
            for (const auto& c : o.children()) walk(*c);
        };
        for (const auto& r : eng().roots()) walk(*r);
        return last;
    }
    std::string textOf(const engine::Ref<engine::ui::Text>& t) {
        auto* x = t.get();
        return x && x->object().activeInHierarchy() ? x->text() : "";
    }

    lexitorn::test::TempFolder folder_;
    std::atomic<std::int64_t> now_{0};
    std::int64_t origin_ = 0;
    int port_ = 0;
    std::unique_ptr<server::http::GameServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace game::testing
