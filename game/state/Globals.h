#pragma once
// The shared state of the game: everything that outlives a scene (classic rules and the
// current level, the current board of the hexagonal modes, player identity and counters,
// run flags, the server address, settings, the fixed board tables, user texts and event
// names), plus the operations that load, store and convert it.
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

// The shared state: one object, `Globals`, read and written as `Globals.field` by every
// scene script. Each field is declared once below with its default; `resetForTests()`
// assigns a freshly built object. Fields that come from the settings file are filled by
// `applySettings()` (the program calls it once options are read; the first `initialize()`
// calls it when nobody has), never during static initialisation.
//
// The object has the same name as its class, so `Globals::SCENES` and the other nested
// types are still named through the class while `Globals.x` names the object's fields.
class Globals : public GlobalsTypes {
  public:
    Globals() = default;
    Globals(const Globals&) = delete;  // one shared state: never copied by accident
    Globals& operator=(const Globals&) = delete;
    Globals(Globals&&) = default;
    Globals& operator=(Globals&&) = default;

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
    // The contest join, between two rounds, sent a first-time player to the tutorial; the
    // tutorial says why it comes first and clears it.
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
    std::string testServerURL;      // (setting testServerURL)
    std::string regionalServerURL;  // (setting regionalServerURL)
    std::string mainServerURL;      // (setting mainServerURL)

    // Player identity and progress.
    std::string playerFBName = "";          // Facebook display name (stored by other builds)
    std::string playerFBId = "notdefined";  // Facebook user id, "notdefined" when none
    bool isFBLoggedIn = false;
    std::vector<protocol::PlayerRankResponse> playerFBaccounts;
    std::string playername = "";
    std::string playerrank = "";
    std::string playerpoints = "";
    std::string id = "";  // player id generated on this device (stored)
    // The player's secret, made on this device together with `id` (128 bits from the
    // system's random source, 32 lower-case hex digits; stored as "playersecret", never
    // logged): sent as "_secret" with every exchange of `id`. The server binds the first
    // secret it sees for an id; the game never takes one from an answer.
    std::string playerSecret = "";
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
    // Extra words of the current board (the join answers' extrawords, upper case): accepted
    // and scored when traced like the shown words, never shown as rows, and not needed to
    // find every word. Added with the board-play core.
    std::vector<std::string> extrawords;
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
    std::string zindelAndroidUrl;       // (setting zindelAndroidUrl)
    std::string zindelIOSUrl;           // (setting zindelIOSUrl)
    std::string qorvURL;                // opened by the Facebook button (setting qorvURL)
    std::string gameURLAndroid;  // package name; rate actions open market://details?id= + this
                                 // (setting gameURLAndroid)
    std::string gameURLIos;      // (setting gameURLIos)
    std::array<std::string, 6> startListTxt{
        "Play", "Solo Mode", "Student Mode", "Solo Classic",
        "",  // the titles of the two promoted games (settings promoTitle1, promoTitle2)
        "",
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
    std::string iosBannerUnitId;            // (setting iosBannerUnitId)
    std::string androidBannerUnitId;        // (setting androidBannerUnitId)
    std::string androidInterstitialUnitId;  // (setting androidInterstitialUnitId)
    std::string iosInterstitialUnitId;      // (setting iosInterstitialUnitId)
    std::string androidRewardedVideoid;     // (setting androidRewardedVideoid)
    std::string iosRewardedVideoid;         // (setting iosRewardedVideoid)
    std::string price100 = "";              // localised prices of the coin packs
    std::string price500 = "";
    std::string price1000 = "";
    std::string price5000 = "";

    // Dictionary and word-information services (settings; the keys are secrets).
    std::string DICT_SERVER;  // (setting dictionaryServer)
    std::string SEARCH = "?headword=";
    std::string TOKEN;      // "&apikey=" + the dictionary key (setting dictionaryKey; a secret)
    std::string WL_SERVER;  // (setting wordInfoServer)
    std::string WORDJSON = "word.json/";
    std::string WORDSJSON = "words.json/";
    std::string WL_DEFINITION_OPTS =
        "/definitions?limit=5&includeRelated=true&sourceDictionaries=all&useCanonical=true&"
        "includeTags=false&";
    std::string WL_EXAMPLE_OPTS =
        "/examples?includeDuplicates=false&useCanonical=true&skip=0&limit=5&";
    std::string WL_WoD_OPTS = "wordOfTheDay?";
    std::string WL_APIKEY;  // "api_key=" + the word-information key (setting wordInfoKey)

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
    std::string crossPromoText;  // promoTitle1 + ", Play Now!" (settings)
    std::string notYetTxt =
        "Score at least " + std::to_string(minSoloScore) + " points to see the results!";
    std::string notYetTxtStudent = "Find the longest keyword to see the results!";

    // True once applySettings() has filled the settings fields.
    bool settingsApplied = false;

    // Observer of logEvent. Empty by default: the event hook records and sends nothing.
    EventSink eventSink;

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

    // Fills the fields that come from the settings (server addresses, store links, ad units,
    // service keys, promotion titles) and rebuilds the texts made from them.
    void applySettings(const Settings& settings);

    // ---- Start-up, layout, server choice, helpers ----

    // Called when each scene starts. Every call: os, frame rate, screen stretch, and clears
    // waiting and gameEnded. The first call also builds the lookup tables, appends the
    // promotion links, loads the stored player state and chooses the server.
    void initialize();
    // Widens newxscale (at most to 1.1) when the screen is wider than the 1265 x 2732 design.
    void calculatenewscale();
    // The lines of a text file joined with nothing between them; "" with an error line when
    // the file cannot be read.
    static std::string readTextFile(const std::string& file_path);
    // Asks the system to open an address (browser or store app).
    static void loadURL(std::string_view url);
    // server = testServerURL in test mode, else regionalServerURL when TR, else mainServerURL.
    void setServerURL();
    // The event hook: hands the event to eventSink when one is installed, else does nothing.
    void logEvent(std::string_view eventName, const EventParameters& parameters = {});

    // ---- Stored player state ----

    // Loads identity and counters, generating a nickname and an id on a fresh install.
    void loadUserInfo();
    // A new nickname "gs_" + 3 letters a-y + a number 1-98 + 1 letter a-y, stored and saved.
    void buildName();
    // A new player id from the local time ("yyyyMMddhhmmfffffff", 19 digits) and a new
    // secret for it, both stored and saved. Digits of the fraction finer than the clock
    // resolves (the last four in the browser, whose clock counts milliseconds) are drawn
    // from the system's random source, so two players of the same minute do not share one.
    void buildId();
    // A new secret for the current id, stored and saved.
    void buildSecret();
    // Forgets the stored identity (deleteKeys, saved) and makes a new one as on a fresh
    // install: a new nickname, id and secret, with firstGame set so the home screen
    // registers the new player; the device's coin balance goes with the old player.
    void startAsNewPlayer();
    // Keeps the device's copy of the coin balance (under "coinbalance": the stored "coins"
    // key of older builds is never written), saved. Read back by loadUserInfo; the server's
    // balance raises it at the next start.
    void saveCoins();
    void IncreaseLevelCount();
    void updateGameCount();
    void updateCLSuccessfulGameCount();
    // Deletes "playername", "playerid", "coins", "dlf" and the stored secret (not saved).
    void deleteKeys();
    void loadSoundState();
    void activateSound();
    void deActivateSound();
    // Stores a classic join answer exactly as received, with progress 0.
    void ClSaveGameResponse(std::string_view response);
    // Stores the level and points reached in the current classic game.
    void ClUpdateProgress();
    // Clears the stored classic progress.
    void ClClearProgress();
    // Restores the stored classic game; true when it can be resumed (a level and points,
    // both non-zero, are stored and the level exists in the stored game).
    bool ClGetGame();

    // ---- Conversion of server data ----

    // Seconds from 12 January 2016 00:00:00 UTC to now, as a 32-bit float.
    static float getCurrTimeFromEpoch();
    void setClassicGames(std::optional<std::vector<protocol::JoinClassicGame>> games);
    // classic_letters = the characters of `keyword` in a random order (not upper-cased).
    void setClassicKeys(const std::optional<std::string>& keyword);
    // The letters in a random order; `letters` is left empty.
    std::vector<std::string> CLMix(std::vector<std::string>& letters);
    void setClassicWords(const std::vector<std::string>& words);
    void setClassicRareWords(const std::vector<std::string>& words);
    // False (with an error line) at a cell index that is not a decimal integer; the words
    // before it stay in classic_targetwords.
    bool setClassicTargetWords(const std::vector<protocol::ClassicWord>& words);
    // The classic grid from one letter per cell, at most ROWS x COLS cells.
    void setClassicBoard(const std::vector<std::string>& letters);
    // True when no cell of CLBoardletters is UNREVEALED.
    bool AllRevealed();
    // The cell ids of a keyword path; none (with an error line) at an entry that is not a
    // decimal integer.
    std::optional<std::vector<int>> setKeywordPath(const std::vector<std::string>& path);
    // keyword = the board letters along keywordpath.
    void setKeyword();
    std::optional<std::vector<std::vector<int>>> setWordPaths(
        const std::vector<protocol::PathResponse>& paths);
    std::optional<std::vector<std::vector<int>>> setWordPaths(
        const std::vector<std::vector<std::string>>& paths);
    // The words in upper case, in order; maxWordLength = the longest length in UTF-16 units.
    std::vector<std::string> setWords(const std::vector<std::string>& words);
    std::vector<std::string> setBoardLetters(const std::vector<std::string>& letters);

    // ---- Tests ----

    // Installs `settings` as the current settings and puts every field back to its default
    // (texts with numbers rebuilt) with those settings applied; TIMEOFFSET and the tutorial
    // flag cleared, no event observer, the system wall clock.
    void resetForTests(Settings settings = Settings::defaults());
};

// The one shared state of the game.
inline class Globals Globals;

// `fraction` with its last `digits` decimal digits drawn anew from the system's random
// source (unchanged for 0 digits): the part of a player id's fraction the clock cannot
// resolve.
long long withRandomLowDigits(long long fraction, int digits);

}  // namespace game
