// The home screen against the reference server on 127.0.0.1: from the start of a fresh
// install to the first level of a timed classic game, and the practice and tutorial joins.
#include <memory>

#include "game/classic/ClassicGameSceneScript.h"
#include "game/state/TutorialHelperCls.h"
#include "tests/game/start/StartFixture.h"
#include "tests/support/ReferenceServer.h"
#include "tests/support/TempDir.h"

namespace game::testing {
namespace {

class StartAgainstReferenceServer : public StartTest {
  protected:
    void SetUp() override {
        StartTest::SetUp();
        std::string error;
        reference_ = test::startReferenceServer(data_.path(), 2027, error);
        ASSERT_TRUE(reference_) << error;
        Globals.server = test::baseOf(*reference_);
    }
    void TearDown() override {
        if (reference_) reference_->stop();
        StartTest::TearDown();
    }
    bool reaches(const char* scene) {
        return pumpUntil([&] { return eng().sceneName() == scene; });
    }

    test::TempDir data_{"lexitorn-start-reference"};
    std::unique_ptr<server::http::GameServer> reference_;
};

TEST_F(StartAgainstReferenceServer, ATimedClassicGameIsJoinedAndItsFirstLevelStarts) {
    ASSERT_TRUE(Globals.firstGame);
    home();  // registers the new player
    settle();
    home();  // the profile of the registered player
    settle();
    EXPECT_EQ(Globals.hunterCount, 0);

    tapOn(eng().find("PlayClassicButton"));
    ASSERT_TRUE(reaches("ClassicGame"));
    d().step(2);
    ClassicGameSceneScript* level = timed();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Globals.CLcurrentLevel, 1);
    ASSERT_TRUE(Globals.classicGames);
    EXPECT_EQ(static_cast<int>(Globals.classicGames->size()), Globals.CLMaxLevels);
    EXPECT_EQ(Globals.classic_letters.size(), 6u);
    EXPECT_EQ(Globals.CLBoardletters.size(), 48u);
    EXPECT_FALSE(Globals.classic_targetwords.empty());
    // The answer is kept for a later resume.
    EXPECT_NE(engine::KeyValueStore::shared().getString("classicresponse", ""), "");
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(StartAgainstReferenceServer, PracticeAndTutorialBoardsArrive) {
    Globals.firstGame = false;
    home();
    tapOn(eng().find("PlayStudentButton"));
    ASSERT_TRUE(reaches("gameSolo"));
    EXPECT_EQ(Globals.gameMode, Globals::GAMEMODES::LEARNER);
    EXPECT_EQ(Globals.boardletters.size(), 19u);
    ASSERT_FALSE(Globals.words.empty());
    for (std::size_t i = 1; i < Globals.words.size(); ++i)
        EXPECT_GE(Globals.words[i - 1].size(), Globals.words[i].size());
    EXPECT_EQ(Globals.keyword.size(), Globals.keywordpath.size());

    home();
    tapOn(eng().find("TutorialButton"));
    ASSERT_TRUE(reaches("Tutorial2020"));
    EXPECT_FALSE(Globals.tutorialSelectedPaths.empty());
    EXPECT_EQ(Globals.tutorialSelectedPaths.size(), Globals.wordsTutorialSelected.size());
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(StartAgainstReferenceServer, AContestJoinPlaysWaitsOrAsksAgain) {
    Globals.firstGame = false;
    TutorialHelperCls::tutorialOK = 1;
    engine::KeyValueStore::shared().setInt("tutorial", 1);
    home();
    tapOn(eng().find("PlayContestButton"));
    // Whatever the phase of the server's cycle: the contest scene, the countdown, or a join
    // asked again 2 s later.
    ASSERT_TRUE(pumpUntil([&] {
        return eng().sceneName() == "Game2020" || dialogWindow("CountdownDialog") ||
               (script() && script()->isInvoking("join"));
    }));
    EXPECT_GT(Globals.timeSum, 0);
    if (eng().sceneName() == "Game2020") {
        EXPECT_EQ(Globals.boardletters.size(), 19u);
    }
    EXPECT_EQ(log().errorCount(), 0);
}

}  // namespace
}  // namespace game::testing
