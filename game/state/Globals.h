#pragma once
// The shared state of the game: everything that outlives a scene (classic rules and the
// current level, the current board of the hexagonal modes, player identity and counters,
// run flags, the server address, settings, the fixed board tables, user texts and event
// names), plus the operations that load, store and convert it.
//
// Globals is a class of static members only. Its fields are references into one GlobalsData
// object whose member initialisers are the defaults, in declaration order; building that
// object is the static initialisation of the shared state, and resetForTests() builds it
// again (texts that contain a number are rebuilt from the field values at that moment).
//
// Types chosen for the shared state: int is int (32 bits), float is float; texts are UTF-8
// std::string (lengths that matter are counted in UTF-16 units, game/state/Text.h); a
// "16-bit character" (a rack letter, a grid cell) is a std::string holding one character;
// a value that may be absent ("none") is std::optional.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/state/RankInfo.h"
#include "game/state/Settings.h"
#include "protocol/JoinClassicRequest.h"
#include "protocol/PathResponse.h"
#include "protocol/PlayerRankResponse.h"

namespace game {

// The nested types of Globals (Globals derives from this class, so they are named
// Globals::SCENES, Globals::CLWORD and so on).
class GlobalsTypes {
  public:
    // Values are the stored integers.
    enum class SCENES : int {
        START = 0,
        GAME = 1,
        SOLO = 2,
        STUDENT = 3,
        SOLO_WORDLIST = 4,
        STUDENT_WORDLIST = 5,
        WORDLIST = 6,
        RANK = 7,
        LEADERBOARD = 8,
        STORE = 9,
        SETTINGS = 10,
        ACHIEVEMENTS = 11,
        TUTORIAL = 12,
        CL_GAME = 13,
        CL_LEVEL_SUCCESS = 14,
        CL_LEVEL_FAIL = 15,
        CL_GAME_END = 16,
    };
    enum class CL_LETTER_STATUS : int { REVEALED = 0, UNREVEALED = 1, DISABLED = 2 };
    enum class PLATFORMS : int { IOS = 0, ANDROID = 1, WEB = 2, AMAZON = 3, MICROSOFT = 4 };
    enum class GAMEMODES : int { MULTI = 0, SOLO = 1, LEARNER = 2 };
    enum class INPUTTYPE : int { TOUCHLESS = 0, TOUCH = 1 };

    // One grid cell of a classic word.
    struct CLINDEXSATUS {
        int idx = 0;  // cell number in the classic grid
        bool isRevealed = false;
        bool operator==(const CLINDEXSATUS&) const = default;
    };
    // A word of the classic level with its grid cells (target words only).
    struct CLWORD {
        std::string word;
        std::vector<CLINDEXSATUS> indexes;
        bool found = false;
        bool operator==(const CLWORD&) const = default;
    };
    // A cell of the classic grid: its letter ("-" for a cell of no word) and state.
    struct CLLETTER {
        std::string letter = "-";
        CL_LETTER_STATUS status = CL_LETTER_STATUS::REVEALED;
        bool operator==(const CLLETTER&) const = default;
    };

    // Parameters of an event handed to logEvent.
    using EventValue = std::variant<bool, int, double, std::string>;
    using EventParameters = std::map<std::string, EventValue>;
    using EventSink = std::function<void(std::string_view, const EventParameters&)>;
};

// The fields of Globals with their defaults, in declaration order.
struct GlobalsData : GlobalsTypes {
    // Classic mode: rules, counters and the current level.
    std::optional<std::vector<protocol::JoinClassicGame>>
        classicGames;        // levels of the current classic game; none before a join
    int ROWS = 6;            // rows of the classic word grid
    int COLS = 8;            // columns of the classic word grid
    int CLMAXHINTCOUNT = 1;  // hints per untimed level
    int CLMAXCONTINUE = 3;
    int CLEXTENDSECONDS = 60;      // seconds added when a timed level is continued after time-up
    int CLBoardTime = 120;         // seconds per timed level (from each classic join)
    int CLremainingHintCount = 0;  // hints left in the current level
    int CLtargetCnt = 0;           // target words found in the current level
    int CLbonusCnt = 0;            // bonus words found in the current level
    int CLrareCnt = 0;             // rare words found in the current level
    int CLlevel = 0;
    int CLremTime = 0;            // seconds left when the level was won
    int CLcurrentLevel = 0;       // levels started in this game = index of the next level (stored)
    int CLprevPoints = 0;         // points carried from the levels already won (stored)
    bool ClLevelSuccess = false;  // the current level was won
    int clSuccessfulGameCount = 0;  // classic games finished on this device (stored)
    int CLTARGETPTS = 10;           // points per target word (from each classic join)
    int CLBONUSPTS = 10;            // points per bonus word
    int CLRAREPTS = 20;             // points per rare word
    int CLTIMEPTS = 1;              // points per second left at a win
    int CLHINTCOINS = 5;
    int CLMIXCOINS = 1;
    int CLEXTRATIMECOINS = 10;
    int CLMaxLevels = 10;  // levels per classic game
    int CLGameEndMinCoins = 10;
    int CLGameEndMaxCoins = 30;
    std::optional<std::string> classic_keyword;
    std::vector<CLLETTER> CLBoardletters;  // the classic grid, index = cell id
    std::vector<std::string>
        classic_letters;                // rack letters in their current order, one letter each
    std::vector<CLWORD> classic_words;  // every valid word of the level
    std::vector<CLWORD> classic_targetwords;  // target words with their grid cells
    std::vector<CLWORD> classic_rarewords;    // rare words of the level

    // Run flags and navigation.
    int useAWS = 0;                // answer of the active-server request
    bool Test = false;             // test mode: test server, test ad units
    bool TR = false;               // use the regional game server
    SCENES scene = SCENES::START;  // the scene now shown
    std::string prevScene = "";    // name of the scene to return from
    bool joinCompetiton = false;
    std::string os = "notdefined";  // set to "android" by every initialize()
    bool joinSolo = false;
    bool inputEnded = false;                  // the current trace on the board has ended
    PLATFORMS platform = PLATFORMS::ANDROID;  // target store platform
    GAMEMODES gameMode = GAMEMODES::MULTI;    // mode of the hexagonal-board game
    bool enableRewardedVideo = true;
    INPUTTYPE currentInput = INPUTTYPE::TOUCH;  // kind of the last pointer input on the board
    bool isInitialized = false;                 // the one-time part of initialize() has run
    bool waiting = false;                       // a contest countdown is open
    bool gameEnded = false;                     // the board game has ended; the board refuses input
    bool isDictDialogOpen = false;              // the name-change dialog has opened
    int framesAfterLastTouchInput = 0;
    int framesAfterSPenInput = 0;

    // Server address: base address of the game server (chosen by setServerURL), the scheme
    // prefix of secure addresses, and the three candidate base addresses (settings).
    std::string server = "zindel";
    std::string HTTP = "https://";
    std::string testServerURL = Settings::current().testServerURL;
    std::string regionalServerURL = Settings::current().regionalServerURL;
    std::string mainServerURL = Settings::current().mainServerURL;

    // Player identity and progress.
    std::string playerFBName = "";          // Facebook display name (stored by other builds)
    std::string playerFBId = "notdefined";  // Facebook user id, "notdefined" when none
    bool isFBLoggedIn = false;
    std::vector<protocol::PlayerRankResponse> playerFBaccounts;
    std::string playername = "";
    std::string playerrank = "";
    std::string playerpoints = "";
    std::string id = "";     // player id generated on this device (stored)
    bool firstGame = false;  // no player id was stored at load (fresh install)
    int hunterCount = 0;     // badge progress counters from the profile answer
    int masterCount = 0;
    int LegendCount = 0;
    int LeaderCount = 0;
    int leaderBoardScore = 0;
    int soundState = 1;  // 1 sound effects on, 0 off (stored)
    int rated = 0;
    int tutorial = 0;
    int score = 0;             // running score of the current classic level
    int coins = 0;             // coin balance of the board modes
    int gameCount = 0;         // classic level scenes opened on this device (stored)
    int levelCount = 1;        // level number reported to analytics (stored)
    int SessionGameCount = 0;  // classic level scenes opened in this run
    std::string myPoints = "?";
    int huntersuccess = 0;
    int legendsuccess = 0;
    int newboardrecord = 0;

    // Current board of the hexagonal-board modes.
    std::vector<std::string> words;         // the board's words in upper case
    std::vector<std::string> foundWords;    // words found on this board
    std::vector<std::string> boardletters;  // the 19 board letters, index = cell id - 1
    std::vector<int> keywordpath;           // 1-based cell ids spelling the keyword
    std::string keyword = "";               // the keyword spelled along keywordpath
    std::vector<std::string> wordsTutorialSelected;
    std::vector<std::vector<int>> tutorialSelectedPaths;
    int maxWordLength = 0;          // longest word given to setWords, in UTF-16 units
    int targetPoint = -1;           // best score of the board, the score to beat
    std::string targetPlayer = "";  // nickname of the holder of targetPoint
    int conquesttime = 0;           // contest phase lengths and elapsed time, in milliseconds
    int scoretime = 0;
    int ranktime = 0;
    int elapsedtime = 0;
    int timeSum = 0;   // conquesttime + scoretime + ranktime
    int boardPos = 0;  // board orientation, 0 to 5 turns of 60 degrees counter-clockwise
    std::vector<RankInfo> leaderboard;
    std::vector<RankInfo> cl_leaderboard;
    std::vector<RankInfo> gamerank;

    // Coins, hints and practice rules of the board modes.
    int BONUS_COINS_1 = 20;
    int BONUS_COINS_2 = 10;
    int hintCoins = 5;      // price of a hint in the contest
    int hintCoinsSolo = 5;  // price of a hint in solo and learner play
    int rewardCoinCount = 50;
    int hintRevealCount = 3;
    int hintRevealMax = 6;    // hints allowed per contest game
    int hintRevealTotal = 0;  // hints used in the current contest game
    int initialCoinCount = 250;
    int initialCoinCountPro = 5000;
    int minSoloScore = 250;     // score a solo game must reach
    int minLearnerScore = 100;  // score a learner game must reach
    int soloTime = 300;
    bool soloSuccess = false;
    int wodPeriod = 43200;

    // Layout, in units of the 1265 x 2732 reference screen.
    float newxscale = 1.0f;  // horizontal stretch, 1 to 1.1
    int letteroffset = 5;    // added to lW for the horizontal cell pitch
    int startX = 71;
    int startY = -78;
    int lW = 222;  // cell-width term of the horizontal pitch
    int lH = 261;  // cell-height term of the vertical pitch

    // Fixed tables. possiblePaths and hintLetters are filled by the first initialize().
    // possiblePaths: 0-based cell index -> the cell itself and its neighbours.
    std::map<int, std::vector<int>> possiblePaths;
    // hintLetters: word length (3 to 10) -> 1-based positions a hint opens.
    std::map<int, std::vector<int>> hintLetters;
    // letterPosition[k][p - 1]: id of the cell at screen position p after k turns.
    std::array<std::array<int, 19>, 6> letterPosition{{
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
        {3, 7, 12, 2, 6, 11, 16, 1, 5, 10, 15, 19, 4, 9, 14, 18, 8, 13, 17},
        {12, 16, 19, 7, 11, 15, 18, 3, 6, 10, 14, 17, 2, 5, 9, 13, 1, 4, 8},
        {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
        {17, 13, 8, 18, 14, 9, 4, 19, 15, 10, 5, 1, 16, 11, 6, 2, 12, 7, 3},
        {8, 4, 1, 13, 9, 5, 2, 17, 14, 10, 6, 3, 18, 15, 11, 7, 19, 16, 12},
    }};
    // Badge thresholds, rank-point rewards and names, by badge number (0 = no badge).
    std::array<int, 13> conditions{0, 10, 100, 500, 5, 20, 50, 5, 20, 50, 100, 500, 1500};
    std::array<int, 13> bonus{0,    3000, 6000,  12000, 3000, 6000, 12000,
                              4000, 8000, 16000, 4000,  8000, 16000};
    std::array<std::string, 13> bonusNames{
        "",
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
        "Leader Gold:",
    };

    // Links, store and advertising (settings unless a fixed value is given).
    std::vector<std::string> promoURL;  // two promotion links, appended by the first initialize()
    std::string zindelAndroidUrl = Settings::current().zindelAndroidUrl;
    std::string zindelIOSUrl = Settings::current().zindelIOSUrl;
    std::string qorvURL = Settings::current().qorvURL;  // opened by the Facebook button
    std::string gameURLAndroid =
        Settings::current()
            .gameURLAndroid;  // package name; rate actions open market://details?id= + this
    std::string gameURLIos = Settings::current().gameURLIos;
    std::array<std::string, 6> startListTxt{
        "Play",
        "Solo Mode",
        "Student Mode",
        "Solo Classic",
        Settings::current().promoTitle1,
        Settings::current().promoTitle2,
    };
    std::string gameName = "Join Lexitorn Contest";
    std::string iab100coinIDGoogle = "100coin";
    std::string iab500coinIDGoogle = "500coin";
    std::string iab1000coinIDGoogle = "1000coin";
    std::string iab5000coinIDGoogle = "5000coin";
    std::string iab100coinIDApple = "p100c";
    std::string iab500coinIDApple = "p500c";
    std::string iab1000coinIDApple = "p1000c";
    std::string iab5000coinIDApple = "p5000c";
    std::string iosBannerUnitId = Settings::current().iosBannerUnitId;
    std::string androidBannerUnitId = Settings::current().androidBannerUnitId;
    std::string androidInterstitialUnitId = Settings::current().androidInterstitialUnitId;
    std::string iosInterstitialUnitId = Settings::current().iosInterstitialUnitId;
    std::string androidRewardedVideoid = Settings::current().androidRewardedVideoid;
    std::string iosRewardedVideoid = Settings::current().iosRewardedVideoid;
    std::string price100 = "";  // localised prices of the coin packs
    std::string price500 = "";
    std::string price1000 = "";
    std::string price5000 = "";

    // Dictionary and word-information services (settings; the keys are secrets).
    std::string DICT_SERVER = Settings::current().dictionaryServer;
    std::string SEARCH = "?headword=";
    std::string TOKEN = "&apikey=" + Settings::current().dictionaryKey;
    std::string WL_SERVER = Settings::current().wordInfoServer;
    std::string WORDJSON = "word.json/";
    std::string WORDSJSON = "words.json/";
    std::string WL_DEFINITION_OPTS =
        "/definitions?limit=5&includeRelated=true&sourceDictionaries=all&useCanonical=true&"
        "includeTags=false&";
    std::string WL_EXAMPLE_OPTS =
        "/examples?includeDuplicates=false&useCanonical=true&skip=0&limit=5&";
    std::string WL_WoD_OPTS = "wordOfTheDay?";
    std::string WL_APIKEY = "api_key=" + Settings::current().wordInfoKey;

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
    std::string fbLogin = "fbLoginClick";
    std::string fbLoginSuccess = "fbLoginSuccess";
    std::string fbLogout = "fbLogout";
    std::string fbChangeAccount = "fbChangeAccount";
    std::string invite = "InviteClick";

    // User-visible texts. Texts with a number are built once from the field values above.
    std::string backTxt = "Back";
    std::string exitTxt = "Exit";
    std::string msgSeeAchievements = "Increase your score by completing achievements!";
    std::string msgTutorial = "Tutorial ";
    std::string msgTutorial1 = "Slide your finger over the letters to write the word: ";
    std::string msgTutorial2 = "Now find the word: ";
    std::string msgTutorial3 =
        "Awesome!\n Now Press Rotate Button for a different view of the game board";
    std::string msgTutorial4A = "Great! You got it!\n\n";
    std::string msgTutorial4 =
        "Ready to compete with other players?\n Play fast and find long words to win the game.";
    std::string msgTutorial5 = "Practice with Solo Mode >>";
    std::string msgTutorial6 = "Go to Competition";
    std::string msgClPlayMore =
        "Time is Up.\n Continue playing " + std::to_string(CLEXTENDSECONDS) + " seconds more?";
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
    std::string reviewTxt =
        "Hey!, Are you enjoying the game so far? We would really appreciate a review or some "
        "feedback ";
    std::string reviewYesTxt = "Rate";
    std::string reviewLaterTxt = "Later";
    std::string reviewNoTxt = "Not really";
    std::string nickTxt = "Nickname";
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
    std::string secondsTxt = "seconds";
    std::string chgNickNameTxt = "Change Nickname";
    std::string chgNickNameMsgTxt = "Minimum 3, Maximum 12 letters allowed.";
    std::string chgNickNameErrTxt = "Error in changing nickname!";
    std::string changeNicknameQTxt = "Change Nickname?";
    std::string rankTxt = "Rank:";
    std::string pointsTxt = " Points:";
    std::string greatTxt = "Great!";
    std::string winner2Txt = "Winner! ";
    std::string winCoinTxt = "Great! You win. +" + std::to_string(BONUS_COINS_1) + " coins!";
    std::string winCoinTxt2 = "Great! You win. +" + std::to_string(BONUS_COINS_2) + " coins!";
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
    std::string soloTxt2 = "\nScore at least " + std::to_string(minSoloScore) + " points\n";
    std::string soloTxt3 = "\n";
    std::string soloContinue = "OK";
    std::string soloResults = "Results";
    std::string learnerTxt1 = "Student Mode:\n";
    std::string learnerTxt2 = "Selected basic keywords only. \n";
    std::string learnerTxt3 = "\nfScore at least " + std::to_string(minLearnerScore) + " points\n";
    std::string learnerTxt4 = "\n";
    std::string targetTxt1 = "Best score";
    std::string targetTxt2 = " by";
    std::string boardHighScoreTxt = "Board High Score!";
    std::string boardOldScoreTxt = "Old  Score: ";
    std::string boardNewScoreTxt = "\nNew Score: ";
    std::string useHintTxt = "Use Hint";
    std::string hintCoinsTxt1 = "Do you want to";
    std::string hintCoinsTxt2 = "reveal some letters";
    std::string hintCoinsTxt3 = "for " + std::to_string(hintCoins) + " coins?";
    std::string OkDoNotAskAgainTxt = "Yes, Do not ask again!";
    std::string hintHelpMsg1 = "You can reveal letters";
    std::string hintHelpMsg2 = "for 10 coins";
    std::string hintHelpMsg3 = "by using hint button";
    std::string rewardedMsg = "Great!, You got " + std::to_string(rewardCoinCount) + " coins\n";
    std::string buyCoinsTxt = "BUY COINS";
    std::string _100Txt = "100";
    std::string _500Txt = "500";
    std::string _1000Txt = "1000";
    std::string _5000Txt = "5000";
    std::string coinTxt = "Coins";
    std::string purchaseMSG1 = "Please Wait";
    std::string purchaseMSG2 = "The purchase can last ";
    std::string purchaseMSG3 = "10 seconds.";
    std::string hintTxt = "Use Hint";
    std::string fbLoginFailureTxt = "Login to Facebook is not successfull";
    std::string fbLoginHeader = "Login with your Facebook account";
    std::string fbLoginInfoMsg = "Play seamlessly across your multiple devices.";
    std::string fbLoginInfoMsg2 = "Recover your progress even if you delete the game.";
    std::string txtLinkedAccount = "My Accounts";
    std::string msgLinkAccounts = "Login with your Facebook account to see your linked accounts.";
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
    std::string crossPromoText = Settings::current().promoTitle1 + ", Play Now!";
    std::string notYetTxt =
        "Score at least " + std::to_string(minSoloScore) + " points to see the results!";
    std::string notYetTxtStudent = "Find the longest keyword to see the results!";
};

// The shared state. Every member is static; see GlobalsData for the defaults.
class Globals : public GlobalsTypes {
    // The storage behind the field references below. The references are bound at
    // compile time (constant initialisation), so they are valid before this object is built.
    inline static GlobalsData data_{};

  public:
    Globals() = delete;

    // ---- Fields (defaults and notes in GlobalsData) ----

    // Classic mode: rules, counters and the current level.
    inline static constinit std::optional<std::vector<protocol::JoinClassicGame>>& classicGames =
        data_.classicGames;
    inline static constinit int& ROWS = data_.ROWS;
    inline static constinit int& COLS = data_.COLS;
    inline static constinit int& CLMAXHINTCOUNT = data_.CLMAXHINTCOUNT;
    inline static constinit int& CLMAXCONTINUE = data_.CLMAXCONTINUE;
    inline static constinit int& CLEXTENDSECONDS = data_.CLEXTENDSECONDS;
    inline static constinit int& CLBoardTime = data_.CLBoardTime;
    inline static constinit int& CLremainingHintCount = data_.CLremainingHintCount;
    inline static constinit int& CLtargetCnt = data_.CLtargetCnt;
    inline static constinit int& CLbonusCnt = data_.CLbonusCnt;
    inline static constinit int& CLrareCnt = data_.CLrareCnt;
    inline static constinit int& CLlevel = data_.CLlevel;
    inline static constinit int& CLremTime = data_.CLremTime;
    inline static constinit int& CLcurrentLevel = data_.CLcurrentLevel;
    inline static constinit int& CLprevPoints = data_.CLprevPoints;
    inline static constinit bool& ClLevelSuccess = data_.ClLevelSuccess;
    inline static constinit int& clSuccessfulGameCount = data_.clSuccessfulGameCount;
    inline static constinit int& CLTARGETPTS = data_.CLTARGETPTS;
    inline static constinit int& CLBONUSPTS = data_.CLBONUSPTS;
    inline static constinit int& CLRAREPTS = data_.CLRAREPTS;
    inline static constinit int& CLTIMEPTS = data_.CLTIMEPTS;
    inline static constinit int& CLHINTCOINS = data_.CLHINTCOINS;
    inline static constinit int& CLMIXCOINS = data_.CLMIXCOINS;
    inline static constinit int& CLEXTRATIMECOINS = data_.CLEXTRATIMECOINS;
    inline static constinit int& CLMaxLevels = data_.CLMaxLevels;
    inline static constinit int& CLGameEndMinCoins = data_.CLGameEndMinCoins;
    inline static constinit int& CLGameEndMaxCoins = data_.CLGameEndMaxCoins;
    inline static constinit std::optional<std::string>& classic_keyword = data_.classic_keyword;
    inline static constinit std::vector<CLLETTER>& CLBoardletters = data_.CLBoardletters;
    inline static constinit std::vector<std::string>& classic_letters = data_.classic_letters;
    inline static constinit std::vector<CLWORD>& classic_words = data_.classic_words;
    inline static constinit std::vector<CLWORD>& classic_targetwords = data_.classic_targetwords;
    inline static constinit std::vector<CLWORD>& classic_rarewords = data_.classic_rarewords;

    // Run flags and navigation.
    inline static constinit int& useAWS = data_.useAWS;
    inline static constinit bool& Test = data_.Test;
    inline static constinit bool& TR = data_.TR;
    inline static constinit SCENES& scene = data_.scene;
    inline static constinit std::string& prevScene = data_.prevScene;
    inline static constinit bool& joinCompetiton = data_.joinCompetiton;
    inline static constinit std::string& os = data_.os;
    inline static constinit bool& joinSolo = data_.joinSolo;
    inline static constinit bool& inputEnded = data_.inputEnded;
    inline static constinit PLATFORMS& platform = data_.platform;
    inline static constinit GAMEMODES& gameMode = data_.gameMode;
    inline static constinit bool& enableRewardedVideo = data_.enableRewardedVideo;
    inline static constinit INPUTTYPE& currentInput = data_.currentInput;
    inline static constinit bool& isInitialized = data_.isInitialized;
    inline static constinit bool& waiting = data_.waiting;
    inline static constinit bool& gameEnded = data_.gameEnded;
    inline static constinit bool& isDictDialogOpen = data_.isDictDialogOpen;
    inline static constinit int& framesAfterLastTouchInput = data_.framesAfterLastTouchInput;
    inline static constinit int& framesAfterSPenInput = data_.framesAfterSPenInput;

    // Server address: base address of the game server (chosen by setServerURL), the scheme
    inline static constinit std::string& server = data_.server;
    inline static constinit std::string& HTTP = data_.HTTP;
    inline static constinit std::string& testServerURL = data_.testServerURL;
    inline static constinit std::string& regionalServerURL = data_.regionalServerURL;
    inline static constinit std::string& mainServerURL = data_.mainServerURL;

    // Player identity and progress.
    inline static constinit std::string& playerFBName = data_.playerFBName;
    inline static constinit std::string& playerFBId = data_.playerFBId;
    inline static constinit bool& isFBLoggedIn = data_.isFBLoggedIn;
    inline static constinit std::vector<protocol::PlayerRankResponse>& playerFBaccounts =
        data_.playerFBaccounts;
    inline static constinit std::string& playername = data_.playername;
    inline static constinit std::string& playerrank = data_.playerrank;
    inline static constinit std::string& playerpoints = data_.playerpoints;
    inline static constinit std::string& id = data_.id;
    inline static constinit bool& firstGame = data_.firstGame;
    inline static constinit int& hunterCount = data_.hunterCount;
    inline static constinit int& masterCount = data_.masterCount;
    inline static constinit int& LegendCount = data_.LegendCount;
    inline static constinit int& LeaderCount = data_.LeaderCount;
    inline static constinit int& leaderBoardScore = data_.leaderBoardScore;
    inline static constinit int& soundState = data_.soundState;
    inline static constinit int& rated = data_.rated;
    inline static constinit int& tutorial = data_.tutorial;
    inline static constinit int& score = data_.score;
    inline static constinit int& coins = data_.coins;
    inline static constinit int& gameCount = data_.gameCount;
    inline static constinit int& levelCount = data_.levelCount;
    inline static constinit int& SessionGameCount = data_.SessionGameCount;
    inline static constinit std::string& myPoints = data_.myPoints;
    inline static constinit int& huntersuccess = data_.huntersuccess;
    inline static constinit int& legendsuccess = data_.legendsuccess;
    inline static constinit int& newboardrecord = data_.newboardrecord;

    // Current board of the hexagonal-board modes.
    inline static constinit std::vector<std::string>& words = data_.words;
    inline static constinit std::vector<std::string>& foundWords = data_.foundWords;
    inline static constinit std::vector<std::string>& boardletters = data_.boardletters;
    inline static constinit std::vector<int>& keywordpath = data_.keywordpath;
    inline static constinit std::string& keyword = data_.keyword;
    inline static constinit std::vector<std::string>& wordsTutorialSelected =
        data_.wordsTutorialSelected;
    inline static constinit std::vector<std::vector<int>>& tutorialSelectedPaths =
        data_.tutorialSelectedPaths;
    inline static constinit int& maxWordLength = data_.maxWordLength;
    inline static constinit int& targetPoint = data_.targetPoint;
    inline static constinit std::string& targetPlayer = data_.targetPlayer;
    inline static constinit int& conquesttime = data_.conquesttime;
    inline static constinit int& scoretime = data_.scoretime;
    inline static constinit int& ranktime = data_.ranktime;
    inline static constinit int& elapsedtime = data_.elapsedtime;
    inline static constinit int& timeSum = data_.timeSum;
    inline static constinit int& boardPos = data_.boardPos;
    inline static constinit std::vector<RankInfo>& leaderboard = data_.leaderboard;
    inline static constinit std::vector<RankInfo>& cl_leaderboard = data_.cl_leaderboard;
    inline static constinit std::vector<RankInfo>& gamerank = data_.gamerank;

    // Coins, hints and practice rules of the board modes.
    inline static constinit int& BONUS_COINS_1 = data_.BONUS_COINS_1;
    inline static constinit int& BONUS_COINS_2 = data_.BONUS_COINS_2;
    inline static constinit int& hintCoins = data_.hintCoins;
    inline static constinit int& hintCoinsSolo = data_.hintCoinsSolo;
    inline static constinit int& rewardCoinCount = data_.rewardCoinCount;
    inline static constinit int& hintRevealCount = data_.hintRevealCount;
    inline static constinit int& hintRevealMax = data_.hintRevealMax;
    inline static constinit int& hintRevealTotal = data_.hintRevealTotal;
    inline static constinit int& initialCoinCount = data_.initialCoinCount;
    inline static constinit int& initialCoinCountPro = data_.initialCoinCountPro;
    inline static constinit int& minSoloScore = data_.minSoloScore;
    inline static constinit int& minLearnerScore = data_.minLearnerScore;
    inline static constinit int& soloTime = data_.soloTime;
    inline static constinit bool& soloSuccess = data_.soloSuccess;
    inline static constinit int& wodPeriod = data_.wodPeriod;

    // Layout, in units of the 1265 x 2732 reference screen.
    inline static constinit float& newxscale = data_.newxscale;
    inline static constinit int& letteroffset = data_.letteroffset;
    inline static constinit int& startX = data_.startX;
    inline static constinit int& startY = data_.startY;
    inline static constinit int& lW = data_.lW;
    inline static constinit int& lH = data_.lH;

    // Fixed tables. possiblePaths and hintLetters are filled by the first initialize().
    inline static constinit std::map<int, std::vector<int>>& possiblePaths = data_.possiblePaths;
    inline static constinit std::map<int, std::vector<int>>& hintLetters = data_.hintLetters;
    inline static constinit std::array<std::array<int, 19>, 6>& letterPosition =
        data_.letterPosition;
    inline static constinit std::array<int, 13>& conditions = data_.conditions;
    inline static constinit std::array<int, 13>& bonus = data_.bonus;
    inline static constinit std::array<std::string, 13>& bonusNames = data_.bonusNames;

    // Links, store and advertising (settings unless a fixed value is given).
    inline static constinit std::vector<std::string>& promoURL = data_.promoURL;
    inline static constinit std::string& zindelAndroidUrl = data_.zindelAndroidUrl;
    inline static constinit std::string& zindelIOSUrl = data_.zindelIOSUrl;
    inline static constinit std::string& qorvURL = data_.qorvURL;
    inline static constinit std::string& gameURLAndroid = data_.gameURLAndroid;
    inline static constinit std::string& gameURLIos = data_.gameURLIos;
    inline static constinit std::array<std::string, 6>& startListTxt = data_.startListTxt;
    inline static constinit std::string& gameName = data_.gameName;
    inline static constinit std::string& iab100coinIDGoogle = data_.iab100coinIDGoogle;
    inline static constinit std::string& iab500coinIDGoogle = data_.iab500coinIDGoogle;
    inline static constinit std::string& iab1000coinIDGoogle = data_.iab1000coinIDGoogle;
    inline static constinit std::string& iab5000coinIDGoogle = data_.iab5000coinIDGoogle;
    inline static constinit std::string& iab100coinIDApple = data_.iab100coinIDApple;
    inline static constinit std::string& iab500coinIDApple = data_.iab500coinIDApple;
    inline static constinit std::string& iab1000coinIDApple = data_.iab1000coinIDApple;
    inline static constinit std::string& iab5000coinIDApple = data_.iab5000coinIDApple;
    inline static constinit std::string& iosBannerUnitId = data_.iosBannerUnitId;
    inline static constinit std::string& androidBannerUnitId = data_.androidBannerUnitId;
    inline static constinit std::string& androidInterstitialUnitId =
        data_.androidInterstitialUnitId;
    inline static constinit std::string& iosInterstitialUnitId = data_.iosInterstitialUnitId;
    inline static constinit std::string& androidRewardedVideoid = data_.androidRewardedVideoid;
    inline static constinit std::string& iosRewardedVideoid = data_.iosRewardedVideoid;
    inline static constinit std::string& price100 = data_.price100;
    inline static constinit std::string& price500 = data_.price500;
    inline static constinit std::string& price1000 = data_.price1000;
    inline static constinit std::string& price5000 = data_.price5000;

    // Dictionary and word-information services (settings; the keys are secrets).
    inline static constinit std::string& DICT_SERVER = data_.DICT_SERVER;
    inline static constinit std::string& SEARCH = data_.SEARCH;
    inline static constinit std::string& TOKEN = data_.TOKEN;
    inline static constinit std::string& WL_SERVER = data_.WL_SERVER;
    inline static constinit std::string& WORDJSON = data_.WORDJSON;
    inline static constinit std::string& WORDSJSON = data_.WORDSJSON;
    inline static constinit std::string& WL_DEFINITION_OPTS = data_.WL_DEFINITION_OPTS;
    inline static constinit std::string& WL_EXAMPLE_OPTS = data_.WL_EXAMPLE_OPTS;
    inline static constinit std::string& WL_WoD_OPTS = data_.WL_WoD_OPTS;
    inline static constinit std::string& WL_APIKEY = data_.WL_APIKEY;

    // Event names handed to logEvent.
    inline static constinit std::string& hintUsed = data_.hintUsed;
    inline static constinit std::string& twist = data_.twist;
    inline static constinit std::string& soloStart = data_.soloStart;
    inline static constinit std::string& soloEnd = data_.soloEnd;
    inline static constinit std::string& studentStart = data_.studentStart;
    inline static constinit std::string& buyClick = data_.buyClick;
    inline static constinit std::string& buyComplete = data_.buyComplete;
    inline static constinit std::string& buyFail = data_.buyFail;
    inline static constinit std::string& studentEnd = data_.studentEnd;
    inline static constinit std::string& promoClick = data_.promoClick;
    inline static constinit std::string& lbScreen = data_.lbScreen;
    inline static constinit std::string& achScreen = data_.achScreen;
    inline static constinit std::string& classicLevelStart = data_.classicLevelStart;
    inline static constinit std::string& classicLevelFail = data_.classicLevelFail;
    inline static constinit std::string& classicLevelSuccess = data_.classicLevelSuccess;
    inline static constinit std::string& classicLevelSuccessUntimed =
        data_.classicLevelSuccessUntimed;
    inline static constinit std::string& classicGameEnd = data_.classicGameEnd;
    inline static constinit std::string& classicContinueLater = data_.classicContinueLater;
    inline static constinit std::string& classicViewAd = data_.classicViewAd;
    inline static constinit std::string& classicUseCoin = data_.classicUseCoin;
    inline static constinit std::string& classicTimeUp = data_.classicTimeUp;
    inline static constinit std::string& wodClick = data_.wodClick;
    inline static constinit std::string& buyScreen = data_.buyScreen;
    inline static constinit std::string& shareClick = data_.shareClick;
    inline static constinit std::string& rateClick = data_.rateClick;
    inline static constinit std::string& ratePopupClick = data_.ratePopupClick;
    inline static constinit std::string& rateButtonClick = data_.rateButtonClick;
    inline static constinit std::string& v4vc = data_.v4vc;
    inline static constinit std::string& tutorialComplete = data_.tutorialComplete;
    inline static constinit std::string& dictClick = data_.dictClick;
    inline static constinit std::string& hintNotPossible = data_.hintNotPossible;
    inline static constinit std::string& levelStart = data_.levelStart;
    inline static constinit std::string& levelEnd = data_.levelEnd;
    inline static constinit std::string& fbLogin = data_.fbLogin;
    inline static constinit std::string& fbLoginSuccess = data_.fbLoginSuccess;
    inline static constinit std::string& fbLogout = data_.fbLogout;
    inline static constinit std::string& fbChangeAccount = data_.fbChangeAccount;
    inline static constinit std::string& invite = data_.invite;

    // User-visible texts. Texts with a number are built once from the field values above.
    inline static constinit std::string& backTxt = data_.backTxt;
    inline static constinit std::string& exitTxt = data_.exitTxt;
    inline static constinit std::string& msgSeeAchievements = data_.msgSeeAchievements;
    inline static constinit std::string& msgTutorial = data_.msgTutorial;
    inline static constinit std::string& msgTutorial1 = data_.msgTutorial1;
    inline static constinit std::string& msgTutorial2 = data_.msgTutorial2;
    inline static constinit std::string& msgTutorial3 = data_.msgTutorial3;
    inline static constinit std::string& msgTutorial4A = data_.msgTutorial4A;
    inline static constinit std::string& msgTutorial4 = data_.msgTutorial4;
    inline static constinit std::string& msgTutorial5 = data_.msgTutorial5;
    inline static constinit std::string& msgTutorial6 = data_.msgTutorial6;
    inline static constinit std::string& msgClPlayMore = data_.msgClPlayMore;
    inline static constinit std::string& msgInviteFriends = data_.msgInviteFriends;
    inline static constinit std::string& notEnoughCoinsTxt = data_.notEnoughCoinsTxt;
    inline static constinit std::string& notEnoughCoinsWebTxt = data_.notEnoughCoinsWebTxt;
    inline static constinit std::string& notEnoughCoinsWinTxt = data_.notEnoughCoinsWinTxt;
    inline static constinit std::string& congratsKeywordTxt = data_.congratsKeywordTxt;
    inline static constinit std::string& congratsBoardRecordTxt = data_.congratsBoardRecordTxt;
    inline static constinit std::string& amazingAllTxt = data_.amazingAllTxt;
    inline static constinit std::string& levelCompleteSoloTxt = data_.levelCompleteSoloTxt;
    inline static constinit std::string& failedSoloTxt = data_.failedSoloTxt;
    inline static constinit std::string& reviewTxt = data_.reviewTxt;
    inline static constinit std::string& reviewYesTxt = data_.reviewYesTxt;
    inline static constinit std::string& reviewLaterTxt = data_.reviewLaterTxt;
    inline static constinit std::string& reviewNoTxt = data_.reviewNoTxt;
    inline static constinit std::string& nickTxt = data_.nickTxt;
    inline static constinit std::string& welcomeTxt = data_.welcomeTxt;
    inline static constinit std::string& laterTxt = data_.laterTxt;
    inline static constinit std::string& okTxt = data_.okTxt;
    inline static constinit std::string& freeCoinsTxt = data_.freeCoinsTxt;
    inline static constinit std::string& msgNicknameTxt = data_.msgNicknameTxt;
    inline static constinit std::string& errTxt = data_.errTxt;
    inline static constinit std::string& versionErrTxt = data_.versionErrTxt;
    inline static constinit std::string& msgWaitTxt = data_.msgWaitTxt;
    inline static constinit std::string& gotitTxt = data_.gotitTxt;
    inline static constinit std::string& leaderboardTxt = data_.leaderboardTxt;
    inline static constinit std::string& sndonTxt = data_.sndonTxt;
    inline static constinit std::string& sndoffTxt = data_.sndoffTxt;
    inline static constinit std::string& couldnotconnectTxt = data_.couldnotconnectTxt;
    inline static constinit std::string& cancelTxt = data_.cancelTxt;
    inline static constinit std::string& retryTxt = data_.retryTxt;
    inline static constinit std::string& joinTxt = data_.joinTxt;
    inline static constinit std::string& connectionerrTxt = data_.connectionerrTxt;
    inline static constinit std::string& connectionerrSoloTxt = data_.connectionerrSoloTxt;
    inline static constinit std::string& connectionerrTutorialTxt = data_.connectionerrTutorialTxt;
    inline static constinit std::string& contestStartingTxt = data_.contestStartingTxt;
    inline static constinit std::string& secondsTxt = data_.secondsTxt;
    inline static constinit std::string& chgNickNameTxt = data_.chgNickNameTxt;
    inline static constinit std::string& chgNickNameMsgTxt = data_.chgNickNameMsgTxt;
    inline static constinit std::string& chgNickNameErrTxt = data_.chgNickNameErrTxt;
    inline static constinit std::string& changeNicknameQTxt = data_.changeNicknameQTxt;
    inline static constinit std::string& rankTxt = data_.rankTxt;
    inline static constinit std::string& pointsTxt = data_.pointsTxt;
    inline static constinit std::string& greatTxt = data_.greatTxt;
    inline static constinit std::string& winner2Txt = data_.winner2Txt;
    inline static constinit std::string& winCoinTxt = data_.winCoinTxt;
    inline static constinit std::string& winCoinTxt2 = data_.winCoinTxt2;
    inline static constinit std::string& bonusMsg1Txt = data_.bonusMsg1Txt;
    inline static constinit std::string& bonusMsg2Txt = data_.bonusMsg2Txt;
    inline static constinit std::string& bonusMsg3Txt = data_.bonusMsg3Txt;
    inline static constinit std::string& timesTxt = data_.timesTxt;
    inline static constinit std::string& gamesTxt = data_.gamesTxt;
    inline static constinit std::string& hunterTxt = data_.hunterTxt;
    inline static constinit std::string& masterTxt = data_.masterTxt;
    inline static constinit std::string& legendTxt = data_.legendTxt;
    inline static constinit std::string& leaderTxt = data_.leaderTxt;
    inline static constinit std::string& loadingTxt = data_.loadingTxt;
    inline static constinit std::string& rewardTxt = data_.rewardTxt;
    inline static constinit std::string& msgPrevCoinCount = data_.msgPrevCoinCount;
    inline static constinit std::string& msgNewCoinCount = data_.msgNewCoinCount;
    inline static constinit std::string& errDictionryTxt = data_.errDictionryTxt;
    inline static constinit std::string& soloTxt1 = data_.soloTxt1;
    inline static constinit std::string& soloTxt2 = data_.soloTxt2;
    inline static constinit std::string& soloTxt3 = data_.soloTxt3;
    inline static constinit std::string& soloContinue = data_.soloContinue;
    inline static constinit std::string& soloResults = data_.soloResults;
    inline static constinit std::string& learnerTxt1 = data_.learnerTxt1;
    inline static constinit std::string& learnerTxt2 = data_.learnerTxt2;
    inline static constinit std::string& learnerTxt3 = data_.learnerTxt3;
    inline static constinit std::string& learnerTxt4 = data_.learnerTxt4;
    inline static constinit std::string& targetTxt1 = data_.targetTxt1;
    inline static constinit std::string& targetTxt2 = data_.targetTxt2;
    inline static constinit std::string& boardHighScoreTxt = data_.boardHighScoreTxt;
    inline static constinit std::string& boardOldScoreTxt = data_.boardOldScoreTxt;
    inline static constinit std::string& boardNewScoreTxt = data_.boardNewScoreTxt;
    inline static constinit std::string& useHintTxt = data_.useHintTxt;
    inline static constinit std::string& hintCoinsTxt1 = data_.hintCoinsTxt1;
    inline static constinit std::string& hintCoinsTxt2 = data_.hintCoinsTxt2;
    inline static constinit std::string& hintCoinsTxt3 = data_.hintCoinsTxt3;
    inline static constinit std::string& OkDoNotAskAgainTxt = data_.OkDoNotAskAgainTxt;
    inline static constinit std::string& hintHelpMsg1 = data_.hintHelpMsg1;
    inline static constinit std::string& hintHelpMsg2 = data_.hintHelpMsg2;
    inline static constinit std::string& hintHelpMsg3 = data_.hintHelpMsg3;
    inline static constinit std::string& rewardedMsg = data_.rewardedMsg;
    inline static constinit std::string& buyCoinsTxt = data_.buyCoinsTxt;
    inline static constinit std::string& _100Txt = data_._100Txt;
    inline static constinit std::string& _500Txt = data_._500Txt;
    inline static constinit std::string& _1000Txt = data_._1000Txt;
    inline static constinit std::string& _5000Txt = data_._5000Txt;
    inline static constinit std::string& coinTxt = data_.coinTxt;
    inline static constinit std::string& purchaseMSG1 = data_.purchaseMSG1;
    inline static constinit std::string& purchaseMSG2 = data_.purchaseMSG2;
    inline static constinit std::string& purchaseMSG3 = data_.purchaseMSG3;
    inline static constinit std::string& hintTxt = data_.hintTxt;
    inline static constinit std::string& fbLoginFailureTxt = data_.fbLoginFailureTxt;
    inline static constinit std::string& fbLoginHeader = data_.fbLoginHeader;
    inline static constinit std::string& fbLoginInfoMsg = data_.fbLoginInfoMsg;
    inline static constinit std::string& fbLoginInfoMsg2 = data_.fbLoginInfoMsg2;
    inline static constinit std::string& txtLinkedAccount = data_.txtLinkedAccount;
    inline static constinit std::string& msgLinkAccounts = data_.msgLinkAccounts;
    inline static constinit std::string& msgInfoLink = data_.msgInfoLink;
    inline static constinit std::string& txtLogout = data_.txtLogout;
    inline static constinit std::string& txtFBLogin = data_.txtFBLogin;
    inline static constinit std::string& txtFBUse = data_.txtFBUse;
    inline static constinit std::string& txtFBInUse = data_.txtFBInUse;
    inline static constinit std::string& txtInfo = data_.txtInfo;
    inline static constinit std::string& txtChkAchievement = data_.txtChkAchievement;
    inline static constinit std::string& txtInvite = data_.txtInvite;
    inline static constinit std::string& txtInviteFriends = data_.txtInviteFriends;
    inline static constinit std::string& msgLoginSuccess = data_.msgLoginSuccess;
    inline static constinit std::string& crossPromoText = data_.crossPromoText;
    inline static constinit std::string& notYetTxt = data_.notYetTxt;
    inline static constinit std::string& notYetTxtStudent = data_.notYetTxtStudent;

    // Observer of logEvent. Empty by default: the event hook records and sends nothing.
    inline static EventSink eventSink;

    // ---- Server time offsets of the contest clock ----
    class TIMEOFFSET {
      public:
        TIMEOFFSET() = delete;
        // The last three accepted offsets, written cyclically.
        inline static std::array<int, 3> offsetArr{0, 0, 0};
        // Mean of the three slots, truncated toward zero.
        inline static int currValue = 0;
        // Slot the next accepted offset goes to (0 to 2).
        inline static int cnt = 0;
        inline static int offsetCheckAtSecond = 25;

        // Accepts an offset whose magnitude lies in 500..5000 and updates the mean;
        // ignores every other value.
        static void Update(int val);
    };

    // ---- Store-review prompt rules ----
    class RateChecker {
      public:
        RateChecker() = delete;
        // True (and the count remembered) when more than 20 classic level scenes have been
        // opened and more than 20 since the last prompt.
        static bool shouldAskForReviewZindel();
        // gameCount at the last prompt ("lastestGameCountForReview", 0 when none).
        static int lastAskForReview();
        // The same rule on finished classic games with the threshold 10.
        static bool shouldAskForReviewClassic();
        static int ClLastAskForReview();
    };

    // ---- Start-up, layout, server choice, helpers ----

    // Called when each scene starts. Every call: os, frame rate, screen stretch, and clears
    // waiting and gameEnded. The first call also builds the lookup tables, appends the
    // promotion links, loads the stored player state and chooses the server.
    static void initialize();
    // Widens newxscale (at most to 1.1) when the screen is wider than the 1265 x 2732 design.
    static void calculatenewscale();
    // The lines of a text file joined with nothing between them; "" with an error line when
    // the file cannot be read.
    static std::string readTextFile(const std::string& file_path);
    // Asks the system to open an address (browser or store app).
    static void loadURL(std::string_view url);
    // server = testServerURL in test mode, else regionalServerURL when TR, else mainServerURL.
    static void setServerURL();
    // The event hook: hands the event to eventSink when one is installed, else does nothing.
    static void logEvent(std::string_view eventName, const EventParameters& parameters = {});

    // ---- Stored player state ----

    // Loads identity and counters, generating a nickname and an id on a fresh install.
    static void loadUserInfo();
    // A new nickname "gs_" + 3 letters a-y + a number 1-98 + 1 letter a-y, stored and saved.
    static void buildName();
    // A new player id from the local time ("yyyyMMddhhmmfffffff", 19 digits), stored and saved.
    static void buildId();
    static void IncreaseLevelCount();
    static void updateGameCount();
    static void updateCLSuccessfulGameCount();
    static void deleteKeys();
    static void loadSoundState();
    static void activateSound();
    static void deActivateSound();
    // Stores a classic join answer exactly as received, with progress 0.
    static void ClSaveGameResponse(std::string_view response);
    // Stores the level and points reached in the current classic game.
    static void ClUpdateProgress();
    // Clears the stored classic progress.
    static void ClClearProgress();
    // Restores the stored classic game; true when it can be resumed (a level and points,
    // both non-zero, are stored and the level exists in the stored game).
    static bool ClGetGame();

    // ---- Conversion of server data ----

    // Seconds from 12 January 2016 00:00:00 UTC to now, as a 32-bit float.
    static float getCurrTimeFromEpoch();
    static void setClassicGames(std::optional<std::vector<protocol::JoinClassicGame>> games);
    // classic_letters = the characters of `keyword` in a random order (not upper-cased).
    static void setClassicKeys(const std::optional<std::string>& keyword);
    // The letters in a random order; `letters` is left empty.
    static std::vector<std::string> CLMix(std::vector<std::string>& letters);
    static void setClassicWords(const std::vector<std::string>& words);
    static void setClassicRareWords(const std::vector<std::string>& words);
    // False (with an error line) at a cell index that is not a decimal integer; the words
    // before it stay in classic_targetwords.
    static bool setClassicTargetWords(const std::vector<protocol::ClassicWord>& words);
    // The classic grid from one letter per cell, at most ROWS x COLS cells.
    static void setClassicBoard(const std::vector<std::string>& letters);
    // True when no cell of CLBoardletters is UNREVEALED.
    static bool AllRevealed();
    // The cell ids of a keyword path; none (with an error line) at an entry that is not a
    // decimal integer.
    static std::optional<std::vector<int>> setKeywordPath(const std::vector<std::string>& path);
    // keyword = the board letters along keywordpath.
    static void setKeyword();
    static std::optional<std::vector<std::vector<int>>> setWordPaths(
        const std::vector<protocol::PathResponse>& paths);
    static std::optional<std::vector<std::vector<int>>> setWordPaths(
        const std::vector<std::vector<std::string>>& paths);
    // The words in upper case, in order; maxWordLength = the longest length in UTF-16 units.
    static std::vector<std::string> setWords(const std::vector<std::string>& words);
    static std::vector<std::string> setBoardLetters(const std::vector<std::string>& letters);

    // ---- Tests ----

    // Runs the static initialisation again with `settings` installed as the current
    // settings: every field back to its default (texts rebuilt), TIMEOFFSET and the
    // tutorial flag cleared, no event observer, the system wall clock.
    static void resetForTests(Settings settings = Settings::defaults());
};

}  // namespace game
