/*
 * Keeps event names for Globals.logEvent together as string members with default texts. The struct
 * is a base of Globals, so a name is reached as `Globals.hintUsed`, and logEvent passes its text
 * to eventSink when one is installed. Some callers pass a literal such as "JoinError" instead.
 */
#pragma once
// The names of the events handed to the event hook.
#include <string>

namespace game {

// Member names share one scope with the other bases of Globals: a name that another area also
// declares becomes ambiguous when written as `Globals.name`.
struct EventNames {
    // Event names handed to logEvent.
    std::string hintUsed = "hintUsed";
    std::string twist = "twist";
    std::string soloStart = "soloStart";
    std::string soloEnd = "soloEnd";
    std::string studentStart = "studentStart";
    std::string buyClick = "buyClick";
    std::string buyComplete = "buyComplete";
    std::string buyFail = "buyFail";
    std::string studentEnd = "studentEnd";
    std::string promoClick = "promoClick";
    std::string lbScreen = "leaderboarScreen";
    std::string achScreen = "achievementScreen";
    std::string classicLevelStart = "classicLevelStart";
    std::string classicLevelFail = "classicLevelFail";
    std::string classicLevelSuccess = "classicLevelSuccess";
    std::string classicLevelSuccessUntimed = "classicLevelSuccessUntimed";
    std::string classicGameEnd = "classicGameEnd";
    std::string classicContinueLater = "classicContinueLater";
    std::string classicViewAd = "classicViewAd";
    std::string classicUseCoin = "classicuUseCoin";
    std::string classicTimeUp = "classicTimeUp";
    // The sink receives the text, not the member's name: here "wod".
    std::string wodClick = "wod";
    std::string buyScreen = "buyScreen";
    std::string shareClick = "shareClick";
    std::string rateClick = "rateClick";
    std::string ratePopupClick = "ratePopupClick";
    std::string rateButtonClick = "rateButtonClick";
    std::string v4vc = "v4vc";
    std::string tutorialComplete = "tutorialComplete";
    std::string dictClick = "dictClick";
    std::string hintNotPossible = "hintNotPossible";
    std::string levelStart = "levelStart";
    std::string levelEnd = "levelEnd";
    // The text marks the click; fbLoginSuccess is a separate event.
    std::string fbLogin = "fbLoginClick";
    std::string fbLoginSuccess = "fbLoginSuccess";
    std::string fbLogout = "fbLogout";
    std::string fbChangeAccount = "fbChangeAccount";
    // Begins with a capital, which matters to an exact comparison.
    std::string invite = "InviteClick";

    // Every field back to its default.
    void reset() { *this = EventNames{}; }
};

}  // namespace game
