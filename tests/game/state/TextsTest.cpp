// Every user text and event name of the shared state, against its exact value.
#include <gtest/gtest.h>

#include "StateFixture.h"
#include "game/state/Globals.h"

namespace game {
namespace {

// Short names for the shared state in these tests.
using GT = class Globals;
// A second name for the same object, not a copy: a number written through G is seen through
// Globals as well. The alias above needs the word "class" because the object has the same name as
// its type and hides it.
auto& G = Globals;
using testing::StateTest;

// One row of a table that ties a member of the shared state to the text it must hold. The tables
// below are arrays of these rows, and a short loop after each one compares them.
struct TextField {
    // Printed when a comparison fails and used for nothing else, so a wrong label would not fail a
    // test but would point the reader to the wrong member.
    const char* name;
    // Points at the live member instead of holding a copy, so the loop reads whatever the shared
    // state contains at the moment of comparison, not when the row was built.
    std::string* field;
    // Written out in full and not assembled from the numeric fields, so a changed number or
    // wording in the shared state shows up as a difference.
    const char* value;
};

// Adds nothing to StateTest but gives these tests their own suite name. The base resets the shared
// state before and after each test, which is why the tests below can overwrite its numbers and
// titles without restoring them.
class Texts : public StateTest {};

// Goes through three tables and two arrays with EXPECT_EQ, which carries on after a failure, so
// one run lists every text that differs. The tables are kept by hand: a member added to the shared
// state is not checked until it gets a row here.
TEST_F(Texts, EveryTextAndEventNameHasItsExactValue) {
    // The label and the expected value are separate columns because an event name need not match
    // its member: wodClick holds "wod" and fbLogin holds "fbLoginClick". Renaming a member must
    // therefore leave the value column alone.
    const TextField events[] = {
        {"hintUsed", &Globals.hintUsed, "hintUsed"},
        {"classicUseCoin", &Globals.classicUseCoin, "classicuUseCoin"},
        {"twist", &Globals.twist, "twist"},
        {"classicTimeUp", &Globals.classicTimeUp, "classicTimeUp"},
        {"soloStart", &Globals.soloStart, "soloStart"},
        {"wodClick", &Globals.wodClick, "wod"},
        {"soloEnd", &Globals.soloEnd, "soloEnd"},
        {"buyScreen", &Globals.buyScreen, "buyScreen"},
        {"studentStart", &Globals.studentStart, "studentStart"},
        {"shareClick", &Globals.shareClick, "shareClick"},
        {"buyClick", &Globals.buyClick, "buyClick"},
        {"rateClick", &Globals.rateClick, "rateClick"},
        {"buyComplete", &Globals.buyComplete, "buyComplete"},
        {"ratePopupClick", &Globals.ratePopupClick, "ratePopupClick"},
        {"buyFail", &Globals.buyFail, "buyFail"},
        {"rateButtonClick", &Globals.rateButtonClick, "rateButtonClick"},
        {"studentEnd", &Globals.studentEnd, "studentEnd"},
        {"v4vc", &Globals.v4vc, "v4vc"},
        {"promoClick", &Globals.promoClick, "promoClick"},
        {"tutorialComplete", &Globals.tutorialComplete, "tutorialComplete"},
        {"lbScreen", &Globals.lbScreen, "leaderboarScreen"},
        {"dictClick", &Globals.dictClick, "dictClick"},
        {"achScreen", &Globals.achScreen, "achievementScreen"},
        {"hintNotPossible", &Globals.hintNotPossible, "hintNotPossible"},
        {"classicLevelStart", &Globals.classicLevelStart, "classicLevelStart"},
        {"levelStart", &Globals.levelStart, "levelStart"},
        {"classicLevelFail", &Globals.classicLevelFail, "classicLevelFail"},
        {"levelEnd", &Globals.levelEnd, "levelEnd"},
        {"classicLevelSuccess", &Globals.classicLevelSuccess, "classicLevelSuccess"},
        {"fbLogin", &Globals.fbLogin, "fbLoginClick"},
        {"classicLevelSuccessUntimed", &Globals.classicLevelSuccessUntimed,
         "classicLevelSuccessUntimed"},
        {"fbLoginSuccess", &Globals.fbLoginSuccess, "fbLoginSuccess"},
        {"classicGameEnd", &Globals.classicGameEnd, "classicGameEnd"},
        {"fbLogout", &Globals.fbLogout, "fbLogout"},
        {"classicContinueLater", &Globals.classicContinueLater, "classicContinueLater"},
        {"fbChangeAccount", &Globals.fbChangeAccount, "fbChangeAccount"},
        {"classicViewAd", &Globals.classicViewAd, "classicViewAd"},
        {"invite", &Globals.invite, "InviteClick"},
    };
    // A std::string is compared with a C string here, so the characters count and not the
    // addresses. All rows fail at this same statement, and the streamed label is what tells them
    // apart.
    for (const auto& e : events) EXPECT_EQ(*e.field, e.value) << e.name;

    // Texts with a number carry the value of their field at static initialisation.
    const TextField texts[] = {
        {"backTxt", &Globals.backTxt, "Back"},
        {"exitTxt", &Globals.exitTxt, "Exit"},
        {"msgSeeAchievements", &Globals.msgSeeAchievements,
         "Increase your score by completing achievements!"},
        {"msgTutorial", &Globals.msgTutorial, "Tutorial "},
        {"msgTutorial1", &Globals.msgTutorial1,
         "Slide your finger over the letters to write the word: "},
        {"msgTutorial2", &Globals.msgTutorial2, "Now find the word: "},
        {"msgTutorial3", &Globals.msgTutorial3,
         "Awesome!\n Now Press Rotate Button for a different view of the game board"},
        {"msgTutorial4A", &Globals.msgTutorial4A, "Great! You got it!\n\n"},
        {"msgTutorial4", &Globals.msgTutorial4,
         "Ready to compete with other players?\n Play fast and find long words to win the game."},
        {"msgTutorial5", &Globals.msgTutorial5, "Practice with Solo Mode >>"},
        {"msgTutorial6", &Globals.msgTutorial6, "Go to Competition"},
        {"msgClPlayMore", &Globals.msgClPlayMore,
         "Time is Up.\n Continue playing 60 seconds more?"},
        {"msgInviteFriends", &Globals.msgInviteFriends, "The game is better with friends!"},
        {"notEnoughCoinsTxt", &Globals.notEnoughCoinsTxt,
         "Sorry, Not enough coins to show hints, Do you want to get some?"},
        {"notEnoughCoinsWebTxt", &Globals.notEnoughCoinsWebTxt,
         "Sorry,Not enough coins to show hints"},
        {"notEnoughCoinsWinTxt", &Globals.notEnoughCoinsWinTxt,
         "Sorry,Not enough coins, Do you want to get free coins by watching a video?"},
        {"congratsKeywordTxt", &Globals.congratsKeywordTxt, "Longest Word"},
        {"congratsBoardRecordTxt", &Globals.congratsBoardRecordTxt, "Board Best Score!"},
        {"amazingAllTxt", &Globals.amazingAllTxt, "Amazing! You found all the words!"},
        {"levelCompleteSoloTxt", &Globals.levelCompleteSoloTxt, " Great! Level Complete "},
        {"failedSoloTxt", &Globals.failedSoloTxt, "Time is Up. Level Failed! "},
        {"reviewTxt", &Globals.reviewTxt,
         "Hey!, Are you enjoying the game so far? We would really appreciate a review or some "
         "feedback "},
        {"reviewYesTxt", &Globals.reviewYesTxt, "Rate"},
        {"reviewLaterTxt", &Globals.reviewLaterTxt, "Later"},
        {"reviewNoTxt", &Globals.reviewNoTxt, "Not really"},
        {"nickTxt", &Globals.nickTxt, "Nickname"},
        {"welcomeTxt", &Globals.welcomeTxt,
         "Welcome! Please enter a nickname. Minimum 3, Maximum 12 letters allowed."},
        {"laterTxt", &Globals.laterTxt, "Later"},
        {"okTxt", &Globals.okTxt, "OK"},
        {"freeCoinsTxt", &Globals.freeCoinsTxt, "Free Coins"},
        {"msgNicknameTxt", &Globals.msgNicknameTxt,
         "You can set your nickname from profile screen"},
        {"errTxt", &Globals.errTxt, "Error"},
        {"versionErrTxt", &Globals.versionErrTxt,
         "A new version of the game exists, please install to continue"},
        {"msgWaitTxt", &Globals.msgWaitTxt, "Please wait, the game is starting"},
        {"gotitTxt", &Globals.gotitTxt, "Got It!"},
        {"leaderboardTxt", &Globals.leaderboardTxt, "Leader Board"},
        {"sndonTxt", &Globals.sndonTxt, "Sound On"},
        {"sndoffTxt", &Globals.sndoffTxt, "Sound Off"},
        {"couldnotconnectTxt", &Globals.couldnotconnectTxt, "Could not connect to the game."},
        {"cancelTxt", &Globals.cancelTxt, "Cancel"},
        {"retryTxt", &Globals.retryTxt, "Retry"},
        {"joinTxt", &Globals.joinTxt, "Join"},
        {"connectionerrTxt", &Globals.connectionerrTxt,
         "Connection failed please check your internet connection!"},
        {"connectionerrSoloTxt", &Globals.connectionerrSoloTxt,
         "Could not get words, please check your internet connection!"},
        {"connectionerrTutorialTxt", &Globals.connectionerrTutorialTxt,
         "Could not get tutorial, please check your internet connection!"},
        {"contestStartingTxt", &Globals.contestStartingTxt,
         "Be Ready! Multiplayer game is starting after "},
        {"secondsTxt", &Globals.secondsTxt, "seconds"},
        {"chgNickNameTxt", &Globals.chgNickNameTxt, "Change Nickname"},
        {"chgNickNameMsgTxt", &Globals.chgNickNameMsgTxt, "Minimum 3, Maximum 12 letters allowed."},
        {"chgNickNameErrTxt", &Globals.chgNickNameErrTxt, "Error in changing nickname!"},
        {"changeNicknameQTxt", &Globals.changeNicknameQTxt, "Change Nickname?"},
        {"rankTxt", &Globals.rankTxt, "Rank:"},
        {"pointsTxt", &Globals.pointsTxt, " Points:"},
        {"greatTxt", &Globals.greatTxt, "Great!"},
        {"winner2Txt", &Globals.winner2Txt, "Winner! "},
        {"winCoinTxt", &Globals.winCoinTxt, "Great! You win. +20 coins!"},
        {"winCoinTxt2", &Globals.winCoinTxt2, "Great! You win. +10 coins!"},
        {"bonusMsg1Txt", &Globals.bonusMsg1Txt, "Win bonus points by completing"},
        {"bonusMsg2Txt", &Globals.bonusMsg2Txt, "the following tasks."},
        {"bonusMsg3Txt", &Globals.bonusMsg3Txt, "Click on the badges for more info."},
        {"timesTxt", &Globals.timesTxt, " times,"},
        {"gamesTxt", &Globals.gamesTxt, " games,"},
        {"hunterTxt", &Globals.hunterTxt, "Find the longest word in a game "},
        {"masterTxt", &Globals.masterTxt, "Win "},
        {"legendTxt", &Globals.legendTxt, "Find all the words in a game "},
        {"leaderTxt", &Globals.leaderTxt, "Have the best board score "},
        {"loadingTxt", &Globals.loadingTxt, "Scores are loading..."},
        {"rewardTxt", &Globals.rewardTxt, "Free Coins!"},
        {"msgPrevCoinCount", &Globals.msgPrevCoinCount, " Previous Coin Count is: "},
        {"msgNewCoinCount", &Globals.msgNewCoinCount, " New Coin Count is: "},
        {"errDictionryTxt", &Globals.errDictionryTxt, "Sorry!, Could get \"word of the day\" now"},
        {"soloTxt1", &Globals.soloTxt1, "Solo Mode:          \n"},
        {"soloTxt2", &Globals.soloTxt2, "\nScore at least 250 points\n"},
        {"soloTxt3", &Globals.soloTxt3, "\n"},
        {"soloContinue", &Globals.soloContinue, "OK"},
        {"soloResults", &Globals.soloResults, "Results"},
        {"learnerTxt1", &Globals.learnerTxt1, "Student Mode:\n"},
        {"learnerTxt2", &Globals.learnerTxt2, "Selected basic keywords only. \n"},
        {"learnerTxt3", &Globals.learnerTxt3, "\nfScore at least 100 points\n"},
        {"learnerTxt4", &Globals.learnerTxt4, "\n"},
        {"targetTxt1", &Globals.targetTxt1, "Best score"},
        {"targetTxt2", &Globals.targetTxt2, " by"},
        {"boardHighScoreTxt", &Globals.boardHighScoreTxt, "Board High Score!"},
        {"boardOldScoreTxt", &Globals.boardOldScoreTxt, "Old  Score: "},
        {"boardNewScoreTxt", &Globals.boardNewScoreTxt, "\nNew Score: "},
        {"useHintTxt", &Globals.useHintTxt, "Use Hint"},
        {"hintCoinsTxt1", &Globals.hintCoinsTxt1, "Do you want to"},
        {"hintCoinsTxt2", &Globals.hintCoinsTxt2, "reveal some letters"},
        {"hintCoinsTxt3", &Globals.hintCoinsTxt3, "for 5 coins?"},
        {"OkDoNotAskAgainTxt", &Globals.OkDoNotAskAgainTxt, "Yes, Do not ask again!"},
        {"hintHelpMsg1", &Globals.hintHelpMsg1, "You can reveal letters"},
        {"hintHelpMsg2", &Globals.hintHelpMsg2, "for 10 coins"},
        {"hintHelpMsg3", &Globals.hintHelpMsg3, "by using hint button"},
        {"rewardedMsg", &Globals.rewardedMsg, "Great!, You got 50 coins\n"},
        {"buyCoinsTxt", &Globals.buyCoinsTxt, "BUY COINS"},
        {"_100Txt", &Globals._100Txt, "100"},
        {"_500Txt", &Globals._500Txt, "500"},
        {"_1000Txt", &Globals._1000Txt, "1000"},
        {"_5000Txt", &Globals._5000Txt, "5000"},
        {"coinTxt", &Globals.coinTxt, "Coins"},
        {"purchaseMSG1", &Globals.purchaseMSG1, "Please Wait"},
        {"purchaseMSG2", &Globals.purchaseMSG2, "The purchase can last "},
        {"purchaseMSG3", &Globals.purchaseMSG3, "10 seconds."},
        {"hintTxt", &Globals.hintTxt, "Use Hint"},
        {"fbLoginFailureTxt", &Globals.fbLoginFailureTxt, "Login to Facebook is not successfull"},
        {"fbLoginHeader", &Globals.fbLoginHeader, "Login with your Facebook account"},
        {"fbLoginInfoMsg", &Globals.fbLoginInfoMsg,
         "Play seamlessly across your multiple devices."},
        {"fbLoginInfoMsg2", &Globals.fbLoginInfoMsg2,
         "Recover your progress even if you delete the game."},
        {"txtLinkedAccount", &Globals.txtLinkedAccount, "My Accounts"},
        {"msgLinkAccounts", &Globals.msgLinkAccounts,
         "Login with your Facebook account to see your linked accounts."},
        {"msgInfoLink", &Globals.msgInfoLink,
         "Choose the account you want to play with. Login with your Facebook account on different "
         "devices to have your other accounts listed here."},
        {"txtLogout", &Globals.txtLogout, "Logout: "},
        {"txtFBLogin", &Globals.txtFBLogin, "Facebook Login"},
        {"txtFBUse", &Globals.txtFBUse, "Use"},
        {"txtFBInUse", &Globals.txtFBInUse, "In Use"},
        {"txtInfo", &Globals.txtInfo, "Info"},
        {"txtChkAchievement", &Globals.txtChkAchievement, "Check Your Achievements"},
        {"txtInvite", &Globals.txtInvite, "Invite Friends"},
        {"txtInviteFriends", &Globals.txtInviteFriends, "Invite Friends"},
        {"msgLoginSuccess", &Globals.msgLoginSuccess, "Login Successfull"},
        {"crossPromoText", &Globals.crossPromoText, "Promoted Game One, Play Now!"},
        {"notYetTxt", &Globals.notYetTxt, "Score at least 250 points to see the results!"},
        {"notYetTxtStudent", &Globals.notYetTxtStudent,
         "Find the longest keyword to see the results!"},
    };
    // Blanks and line breaks are part of the comparison: "Win " must keep its last blank and "
    // times," its first. The row for crossPromoText holds because the fixture resets the state
    // with default settings, whose first promotion title is "Promoted Game One"; under another
    // title the same row would fail.
    for (const auto& t : texts) EXPECT_EQ(*t.field, t.value) << t.name;

    // Fixed texts and names of the state tables and links.
    const TextField fixed[] = {
        {"gameName", &Globals.gameName, "Join Lexitorn Contest"},
        {"iab100coinIDGoogle", &Globals.iab100coinIDGoogle, "100coin"},
        {"iab500coinIDGoogle", &Globals.iab500coinIDGoogle, "500coin"},
        {"iab1000coinIDGoogle", &Globals.iab1000coinIDGoogle, "1000coin"},
        {"iab5000coinIDGoogle", &Globals.iab5000coinIDGoogle, "5000coin"},
        {"iab100coinIDApple", &Globals.iab100coinIDApple, "p100c"},
        {"iab500coinIDApple", &Globals.iab500coinIDApple, "p500c"},
        {"iab1000coinIDApple", &Globals.iab1000coinIDApple, "p1000c"},
        {"iab5000coinIDApple", &Globals.iab5000coinIDApple, "p5000c"},
        {"price100", &Globals.price100, ""},
        {"price500", &Globals.price500, ""},
        {"price1000", &Globals.price1000, ""},
        {"price5000", &Globals.price5000, ""},
        {"SEARCH", &Globals.SEARCH, "?headword="},
        {"TOKEN", &Globals.TOKEN, "&apikey="},
        {"WORDJSON", &Globals.WORDJSON, "word.json/"},
        {"WORDSJSON", &Globals.WORDSJSON, "words.json/"},
        {"WL_DEFINITION_OPTS", &Globals.WL_DEFINITION_OPTS,
         "/definitions?limit=5&includeRelated=true&sourceDictionaries=all&useCanonical=true&"
         "includeTags=false&"},
        {"WL_EXAMPLE_OPTS", &Globals.WL_EXAMPLE_OPTS,
         "/examples?includeDuplicates=false&useCanonical=true&skip=0&limit=5&"},
        {"WL_WoD_OPTS", &Globals.WL_WoD_OPTS, "wordOfTheDay?"},
        {"WL_APIKEY", &Globals.WL_APIKEY, "api_key="},
    };
    // TOKEN and WL_APIKEY are checked here as bare prefixes; with a key configured, the key
    // follows directly, as in "&apikey=K3Y". The two long option strings end in "&" and
    // WL_WoD_OPTS ends in "?", so a parameter such as "api_key=..." can be appended without a
    // further separator.
    for (const auto& f : fixed) EXPECT_EQ(*f.field, f.value) << f.name;

    // The first four entries are fixed texts, while the last two are the promotion titles from the
    // settings. With titles "First" and "Second" installed, indexes 4 and 5 hold those instead, so
    // a new fixed entry placed before them would shift both.
    const std::array<std::string, 6> startList = {
        "Play",         "Solo Mode",         "Student Mode",
        "Solo Classic", "Promoted Game One", "Promoted Game Two"};
    // Arrays are equal when every position matches, so two swapped entries fail even though the
    // same texts are present. The length is part of the type: if the member grew to seven entries,
    // this line would not compile until the expected list grew too.
    EXPECT_EQ(G.startListTxt, startList);
    // Index 0 is blank and the badges fill 1 to 12, four families of three grades in the order
    // bronze, silver, gold. Counting family and grade from zero, the index is 3 * family + grade +
    // 1: Legend Silver is family 2 and grade 1, so 3 * 2 + 1 + 1 = 8.
    const std::array<std::string, 13> badgeNames = {"",
                                                    "Hunter Bronze:",
                                                    "Hunter Silver:",
                                                    "Hunter Gold:",
                                                    "Master Bronze:",
                                                    "Master Silver:",
                                                    "Master Gold:",
                                                    "Legend Bronze:",
                                                    "Legend Silver:",
                                                    "Legend Gold:",
                                                    "Leader Bronze:",
                                                    "Leader Silver:",
                                                    "Leader Gold:"};
    // The colon at the end of each badge name belongs to the expected text. Dropping the blank
    // first entry would move every badge down by one index, which the array type and this
    // comparison both guard against.
    EXPECT_EQ(G.bonusNames, badgeNames);
}

// Shows that a text containing a number is a finished string and not a template: changing the
// number later leaves the text as it was. Code that changes one of these fields at run time must
// not expect the message to follow.
TEST_F(Texts, TextsKeepTheNumbersOfStaticInitialisation) {
    // Each value assigned in this block differs from the number in the text checked for it further
    // down, so a text rebuilt on the fly would be noticed. Here 90 stands against the 60 seconds
    // in msgClPlayMore.
    G.CLEXTENDSECONDS = 90;
    // The two bonus fields get different values, 1 and 2, against the 20 and 10 coins expected in
    // winCoinTxt and winCoinTxt2, so an exchange of the two would also show.
    G.BONUS_COINS_1 = 1;
    G.BONUS_COINS_2 = 2;
    // Set against two texts at once, soloTxt2 and notYetTxt, which must both go on saying 250.
    G.minSoloScore = 3;
    G.minLearnerScore = 4;
    // Close to the 5 in hintCoinsTxt3 but not equal to it, which is enough, as the whole string is
    // compared.
    G.hintCoins = 6;
    G.rewardCoinCount = 7;
    // From here on the expected strings are the same as in the table of the test above; what
    // differs is that the numeric fields have been overwritten in between.
    EXPECT_EQ(G.msgClPlayMore, "Time is Up.\n Continue playing 60 seconds more?");
    EXPECT_EQ(G.winCoinTxt, "Great! You win. +20 coins!");
    EXPECT_EQ(G.winCoinTxt2, "Great! You win. +10 coins!");
    EXPECT_EQ(G.soloTxt2, "\nScore at least 250 points\n");
    // The second text that states the solo minimum. It is checked on its own because it is a
    // separate string and could be rebuilt independently of soloTxt2.
    EXPECT_EQ(G.notYetTxt, "Score at least 250 points to see the results!");
    EXPECT_EQ(G.learnerTxt3, "\nfScore at least 100 points\n");
    EXPECT_EQ(G.hintCoinsTxt3, "for 5 coins?");
    // The last of the texts checked against an overwritten number: the field now holds 7 while the
    // message still promises 50 coins.
    EXPECT_EQ(G.rewardedMsg, "Great!, You got 50 coins\n");

    // Running the static initialisation again rebuilds them from the defaults.
    G.resetForTests();
    // The field was 90 until the reset, so 60 proves that the reset restores the numbers
    // themselves and not just the strings.
    EXPECT_EQ(G.CLEXTENDSECONDS, 60);
    // This text read 60 before the reset too, so it has to be taken together with the line above:
    // field and text agree again. Had the text been rebuilt before the number was restored, it
    // would say 90 here.
    EXPECT_EQ(G.msgClPlayMore, "Time is Up.\n Continue playing 60 seconds more?");
}

// The fixture has already built the state once with default settings, so the promotion text starts
// as "Promoted Game One, Play Now!". The second reset below has to replace it, not merely fill it
// in.
TEST_F(Texts, CrossPromotionTitleIsASetting) {
    Settings s;
    // Must be assigned before the settings are handed over, because the promotion text is put
    // together during the reset.
    s.promoTitle1 = "Hex Letters";
    // Nothing has to undo this title: TearDown resets the state again without an argument, so the
    // next test sees the default one.
    G.resetForTests(s);
    // The title is used unchanged and ", Play Now!" is appended to it, so a title that ended in
    // punctuation of its own would show both.
    EXPECT_EQ(G.crossPromoText, "Hex Letters, Play Now!");
}

}  // namespace
}  // namespace game
