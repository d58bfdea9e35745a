/*
 * Holds the wording shown to the player as plain string fields, and fills in those that quote a
 * rule number. Fixed texts get their value from their field initializer; the others start empty
 * and are written by build(), which the constructor runs after the initializers. The numbers are
 * copied into the strings and no reference to the rule objects is kept, so a rule changed later
 * shows up only after reset(). reset() makes a whole new object through the same constructor and
 * assigns it over the old one.
 */
#pragma once
// The texts the game shows, in one place. A few hold a number of the rules (the coins of a
// win, a hint's price, the score a practice game must reach); they are built from the rules
// when the texts are made, so they always say what the rules are.
#include <string>

#include "game/state/BoardRules.h"
#include "game/state/ClassicState.h"

namespace game {

// A set of texts can't be made without both rule objects, as there is no default constructor. The
// fields are public and can be overwritten; reset() discards such changes. A new fixed text needs
// only its initializer to be covered by reset(), while a new text with a number also needs a line
// in build(), or it stays empty.
struct UserTexts {
    // User-visible texts. Texts with a number are built from the rules by the constructor.
    std::string backTxt = "Back";
    std::string exitTxt = "Exit";
    std::string msgSeeAchievements = "Increase your score by completing achievements!";
    std::string msgTutorial = "Tutorial ";
    // The blank after the colon is part of the text, so a word appended directly is already set
    // apart.
    std::string msgTutorial1 = "Slide your finger over the letters to write the word: ";
    std::string msgTutorial2 = "Now find the word: ";
    std::string msgTutorial3 =
        "Awesome!\n Now Press Rotate Button for a different view of the game board";
    // Ends in two line breaks, so a text appended to it starts below one blank line.
    std::string msgTutorial4A = "Great! You got it!\n\n";
    std::string msgTutorial4 =
        "Ready to compete with other players?\n Play fast and find long words to win the game.";
    std::string msgTutorial5 = "Practice with Solo Mode >>";
    std::string msgTutorial6 = "Go to Competition";
    std::string msgClPlayMore;  // built from the rules
    std::string msgInviteFriends = "The game is better with friends!";
    std::string notEnoughCoinsTxt =
        "Sorry, Not enough coins to show hints, Do you want to get some?";
    std::string notEnoughCoinsWebTxt = "Sorry,Not enough coins to show hints";
    std::string notEnoughCoinsWinTxt =
        "Sorry,Not enough coins, Do you want to get free coins by watching a video?";
    std::string congratsKeywordTxt = "Longest Word";
    std::string congratsBoardRecordTxt = "Board Best Score!";
    std::string amazingAllTxt = "Amazing! You found all the words!";
    std::string levelCompleteSoloTxt = " Great! Level Complete ";
    std::string failedSoloTxt = "Time is Up. Level Failed! ";
    // Adjacent literals are joined with nothing between them, so the blank closing the first piece
    // is what keeps "some" and "feedback" apart.
    std::string reviewTxt =
        "Hey!, Are you enjoying the game so far? We would really appreciate a review or some "
        "feedback ";
    std::string reviewYesTxt = "Rate";
    std::string reviewLaterTxt = "Later";
    std::string reviewNoTxt = "Not really";
    std::string nickTxt = "Nickname";
    // The limits 3 and 12 are written out here and again in chgNickNameMsgTxt; neither comes from
    // the rule objects, so a new limit means editing both texts.
    std::string welcomeTxt =
        "Welcome! Please enter a nickname. Minimum 3, Maximum 12 letters allowed.";
    std::string laterTxt = "Later";
    std::string okTxt = "OK";
    std::string freeCoinsTxt = "Free Coins";
    std::string msgNicknameTxt = "You can set your nickname from profile screen";
    std::string errTxt = "Error";
    std::string versionErrTxt = "A new version of the game exists, please install to continue";
    std::string msgWaitTxt = "Please wait, the game is starting";
    std::string gotitTxt = "Got It!";
    std::string leaderboardTxt = "Leader Board";
    std::string sndonTxt = "Sound On";
    std::string sndoffTxt = "Sound Off";
    std::string couldnotconnectTxt = "Could not connect to the game.";
    std::string cancelTxt = "Cancel";
    std::string retryTxt = "Retry";
    std::string joinTxt = "Join";
    std::string connectionerrTxt = "Connection failed please check your internet connection!";
    std::string connectionerrSoloTxt =
        "Could not get words, please check your internet connection!";
    std::string connectionerrTutorialTxt =
        "Could not get tutorial, please check your internet connection!";
    std::string contestStartingTxt = "Be Ready! Multiplayer game is starting after ";
    // Has no blank in front, unlike timesTxt and gamesTxt, so a number placed before it needs its
    // own separator.
    std::string secondsTxt = "seconds";
    std::string chgNickNameTxt = "Change Nickname";
    std::string chgNickNameMsgTxt = "Minimum 3, Maximum 12 letters allowed.";
    std::string chgNickNameErrTxt = "Error in changing nickname!";
    std::string changeNicknameQTxt = "Change Nickname?";
    std::string rankTxt = "Rank:";
    std::string pointsTxt = " Points:";
    std::string greatTxt = "Great!";
    std::string winner2Txt = "Winner! ";
    std::string winCoinTxt;   // built from the rules
    std::string winCoinTxt2;  // built from the rules
    std::string bonusMsg1Txt = "Win bonus points by completing";
    std::string bonusMsg2Txt = "the following tasks.";
    std::string bonusMsg3Txt = "Click on the badges for more info.";
    std::string timesTxt = " times,";
    std::string gamesTxt = " games,";
    std::string hunterTxt = "Find the longest word in a game ";
    std::string masterTxt = "Win ";
    std::string legendTxt = "Find all the words in a game ";
    std::string leaderTxt = "Have the best board score ";
    std::string loadingTxt = "Scores are loading...";
    std::string rewardTxt = "Free Coins!";
    std::string msgPrevCoinCount = " Previous Coin Count is: ";
    std::string msgNewCoinCount = " New Coin Count is: ";
    std::string errDictionryTxt = "Sorry!, Could get \"word of the day\" now";
    std::string soloTxt1 = "Solo Mode:          \n";
    // Begins and ends with a line break. Appended to soloTxt1, which also ends with one, it leaves
    // a blank line between the heading and the score to reach.
    std::string soloTxt2;  // built from the rules
    std::string soloTxt3 = "\n";
    std::string soloContinue = "OK";
    std::string soloResults = "Results";
    std::string learnerTxt1 = "Student Mode:\n";
    std::string learnerTxt2 = "Selected basic keywords only. \n";
    std::string learnerTxt3;  // built from the rules
    std::string learnerTxt4 = "\n";
    std::string targetTxt1 = "Best score";
    std::string targetTxt2 = " by";
    std::string boardHighScoreTxt = "Board High Score!";
    std::string boardOldScoreTxt = "Old  Score: ";
    // The line break sits at the front so that the old score can be placed before it: with 120 and
    // 150, the two labels give "Old  Score: 120" and, on the next line, "New Score: 150".
    std::string boardNewScoreTxt = "\nNew Score: ";
    std::string useHintTxt = "Use Hint";
    std::string hintCoinsTxt1 = "Do you want to";
    std::string hintCoinsTxt2 = "reveal some letters";
    // None of the three hintCoins texts has a blank or line break at its ends, so joining them
    // into one sentence needs a separator between the parts.
    std::string hintCoinsTxt3;  // built from the rules
    std::string OkDoNotAskAgainTxt = "Yes, Do not ask again!";
    std::string hintHelpMsg1 = "You can reveal letters";
    std::string hintHelpMsg2 = "for 10 coins";
    std::string hintHelpMsg3 = "by using hint button";
    std::string rewardedMsg;  // built from the rules
    std::string buyCoinsTxt = "BUY COINS";
    // The underscore is there because a C++ name can't start with a digit. An underscore followed
    // by a digit is reserved only in the global namespace, so it is allowed for a member.
    std::string _100Txt = "100";
    std::string _500Txt = "500";
    std::string _1000Txt = "1000";
    std::string _5000Txt = "5000";
    std::string coinTxt = "Coins";
    std::string purchaseMSG1 = "Please Wait";
    std::string purchaseMSG2 = "The purchase can last ";
    // The ten seconds are fixed wording, not a value from the rules.
    std::string purchaseMSG3 = "10 seconds.";
    std::string hintTxt = "Use Hint";
    std::string fbLoginFailureTxt = "Login to Facebook is not successfull";
    std::string fbLoginHeader = "Login with your Facebook account";
    std::string fbLoginInfoMsg = "Play seamlessly across your multiple devices.";
    std::string fbLoginInfoMsg2 = "Recover your progress even if you delete the game.";
    std::string txtLinkedAccount = "My Accounts";
    std::string msgLinkAccounts = "Login with your Facebook account to see your linked accounts.";
    // The blank before the closing quote of the first piece separates "different" from "devices".
    std::string msgInfoLink =
        "Choose the account you want to play with. Login with your Facebook account on different "
        "devices to have your other accounts listed here.";
    std::string txtLogout = "Logout: ";
    std::string txtFBLogin = "Facebook Login";
    std::string txtFBUse = "Use";
    std::string txtFBInUse = "In Use";
    std::string txtInfo = "Info";
    std::string txtChkAchievement = "Check Your Achievements";
    std::string txtInvite = "Invite Friends";
    std::string txtInviteFriends = "Invite Friends";
    std::string msgLoginSuccess = "Login Successfull";
    // build() doesn't touch this field, so it is empty after construction and again after reset();
    // a value assigned to it has to be assigned anew after each reset().
    std::string crossPromoText;  // promoTitle1 + ", Play Now!" (settings)
    std::string notYetTxt;       // built from the rules
    // Asks for a word instead of a score, so it holds no number and needs no step in build().
    std::string notYetTxtStudent = "Find the longest keyword to see the results!";

    // Builds the texts that hold a number from the rules they state.
    UserTexts(const BoardRules& rules, const ClassicState& classic) { build(rules, classic); }
    // Every text back to its default, those with a number rebuilt from the rules.
    void reset(const BoardRules& rules, const ClassicState& classic) {
        *this = UserTexts(rules, classic);
    }

  private:
    // Only reads the rules and assigns whole strings, never appending, so the result doesn't
    // depend on what the fields held before.
    void build(const BoardRules& rules, const ClassicState& classic) {
        // std::to_string gives a std::string, which lets + join the literals on both sides; two
        // literals alone can't be added. With CLEXTENDSECONDS at 60 the second line reads "
        // Continue playing 60 seconds more?".
        msgClPlayMore = "Time is Up.\n Continue playing " +
                        std::to_string(classic.CLEXTENDSECONDS) + " seconds more?";
        // The plus sign is part of the literal, so the coin count is expected not to be negative:
        // 20 gives "+20 coins!", while -5 would give "+-5 coins!".
        winCoinTxt = "Great! You win. +" + std::to_string(rules.BONUS_COINS_1) + " coins!";
        winCoinTxt2 = "Great! You win. +" + std::to_string(rules.BONUS_COINS_2) + " coins!";
        soloTxt2 = "\nScore at least " + std::to_string(rules.minSoloScore) + " points\n";
        learnerTxt3 = "\nfScore at least " + std::to_string(rules.minLearnerScore) + " points\n";
        hintCoinsTxt3 = "for " + std::to_string(rules.hintCoins) + " coins?";
        rewardedMsg = "Great!, You got " + std::to_string(rules.rewardCoinCount) + " coins\n";
        // Takes the same minSoloScore as soloTxt2, so the score announced and the score asked for
        // here agree.
        notYetTxt =
            "Score at least " + std::to_string(rules.minSoloScore) + " points to see the results!";
    }
};

}  // namespace game
