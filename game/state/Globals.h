#pragma once
// The shared state of the game: everything that outlives a scene, kept in areas of their own
// (the classic mode, the current board, the player, the rules, the run, links, the fixed
// tables, texts and event names), combined in one object with the operations that load,
// store and convert it. A module that uses one area includes that area's header and takes
// it by reference (`BoardState&`); scene scripts read and write `Globals.field` as before.
//
// Types chosen for the shared state: int is int (32 bits), float is float; texts are UTF-8
// std::string (lengths that matter are counted in UTF-16 units, game/state/Text.h); a
// "16-bit character" (a rack letter, a grid cell) is a std::string holding one character;
// a value that may be absent ("none") is std::optional.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/BoardRules.h"
#include "game/state/BoardState.h"
#include "game/state/ClassicState.h"
#include "game/state/EventNames.h"
#include "game/state/GlobalsTypes.h"
#include "game/state/Links.h"
#include "game/state/PlayerState.h"
#include "game/state/RunState.h"
#include "game/state/Settings.h"
#include "game/state/Tables.h"
#include "game/state/UserTexts.h"

namespace game {

// The shared state: one object, `Globals`, read and written as `Globals.field` by every
// scene script. Each field is declared once, in its area, with its default;
// `resetForTests()` assigns a freshly built object. The areas are bases of the one object,
// constructed in the order listed: the texts come after the rules and the classic state,
// since the texts that hold a number are built from them. Fields that come from the
// settings file are filled by `applySettings()` (the program calls it once options are
// read; the first `initialize()` calls it when nobody has), never during static
// initialisation.
//
// The object has the same name as its class, so `Globals::SCENES` and the other nested
// types are still named through the class while `Globals.x` names the object's fields.
class Globals : public GlobalsTypes,
                public ClassicState,
                public BoardRules,
                public BoardState,
                public PlayerState,
                public RunState,
                public Tables,
                public Links,
                public EventNames,
                public UserTexts {
  public:
    using GlobalsTypes::CL_LETTER_STATUS;
    using GlobalsTypes::CLLETTER;
    using GlobalsTypes::CLWORD;
    using GlobalsTypes::GAMEMODES;
    using GlobalsTypes::INPUTTYPE;
    using GlobalsTypes::PLATFORMS;
    using GlobalsTypes::SCENES;

    Globals()
        : UserTexts(static_cast<const BoardRules&>(*this),
                    static_cast<const ClassicState&>(*this)) {}
    Globals(const Globals&) = delete;  // one shared state: never copied by accident
    Globals& operator=(const Globals&) = delete;
    Globals(Globals&&) = default;
    Globals& operator=(Globals&&) = default;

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