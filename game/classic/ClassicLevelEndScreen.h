#pragma once
// What the classic level end screens and the game end have in common: the points lines of the
// level just played, the round and progress, the total that counts up 10 a frame, the top
// banner, the interstitial advert, the level reports to the publisher analytics service, and
// starting a new classic game through the classic join.
//
// A new game is started whenever the game in play has no next level: after its last level,
// or when the game holds fewer levels than its round count says. Nothing here ever loads a
// level that the game does not have.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/net/WebRequests.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/net/Requests.h"

namespace game {

class REST2020;

namespace classic {

// Word points of the level just played: target, bonus and rare words at their point values.
int levelWordPoints();
// Time points of the level just played: seconds left times the points per second.
int levelTimePoints();
// Whether the game in play has a level at index Globals.CLcurrentLevel: inside both the
// round count and the levels the server sent.
bool gameHasNextLevel();
// Applies a classic join answer: its levels, round count, level time, point values and
// game-end coin bounds go into Globals, the body is stored for a later resume and the new
// game starts at its first level with no points. An answer that cannot be read, or holds no
// levels, changes nothing: one error line and false.
bool applyClassicJoinAnswer(const std::string& body);
// Reports of a finished level to the publisher analytics service: level `level`, attempt 1,
// no score (and no reward), mission type and name "Level".
void reportLevelCompleted(int level);
void reportLevelFailed(int level);

}  // namespace classic

class ClassicLevelEndScreen : public engine::Component {
  public:
    // Scene references (assigned by the scene builder).
    engine::Ref<engine::ui::Text> targetPts;
    engine::Ref<engine::ui::Text> bonusPts;
    engine::Ref<engine::ui::Text> rarePts;
    engine::Ref<engine::ui::Text> totalPts;
    // The server API; its runner is the REST2020 on this script's object.
    Requests requests;

    // Asks the ads service for an interstitial advert; nothing waits for it.
    void showAds();

    // Whether a join started by this screen is under way.
    bool joining() const { return joining_; }

  protected:
    // "Round <level>-<levels>" and the share of the game's levels done.
    static void showRound(const engine::Ref<engine::ui::Text>& rounds,
                          const engine::Ref<engine::ui::Image>& progress);
    // The three word lines "<count>x<points>".
    void showWordLines() const;
    static void setText(const engine::Ref<engine::ui::Text>& label, const std::string& text);
    // A top banner from `bannerTemplate` under this script's object.
    void showBanner(const engine::Template& bannerTemplate, const std::string& message,
                    int fontSize, int seconds);
    // Runs showAds `delay` seconds from now.
    void showAdsLater(double delay);
    // The request runner on this script's object (null with an error line when missing).
    REST2020* urlLoader();
    // Sends the classic join; a readable answer starts the new game in `scene`. A failed
    // request, or an answer that cannot be used, leaves the screen as it is.
    void joinNewGame(std::string scene);
    // A join answer: applied, then `scene` is loaded. False, with the screen unchanged, when
    // the answer cannot be used.
    bool completeJoin(engine::net::WebRequest& www, std::string_view scene);
    // Loads the next level of this game in "ClassicGame", or starts a new game in `scene`
    // when this game has no next level.
    void playNextLevelOrNewGame(std::string_view newGameScene);

  private:
    bool joining_ = false;
};

// What the success and the untimed end screens add: the total that counts up, the top banner
// and the way home.
class ClassicLevelEndCounting : public ClassicLevelEndScreen {
  public:
    engine::Template topInfoTemplate;
    int cnt = 0;  // the total shown while it counts up
    int totalPoints = 0;

    // The counting display: every frame the shown total rises by 10 up to totalPoints.
    void update() override;
    // Loads "StartNew" (no sound).
    void HomeScene();
    // A top banner with `message` at font size 62 for 4 s.
    void showMessage(const std::string& message);
    // Both do nothing.
    void onJoinClassicComplete(engine::net::WebRequest& www);
    void onJoinError(engine::net::WebRequest& www);
};

}  // namespace game
