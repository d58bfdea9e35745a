#pragma once
// The nested types of the shared state: scenes, modes, the classic grid's records and the
// event parameters, named Globals::SCENES, Globals::CLWORD and so on.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// The nested types of Globals (Globals derives from this class, so they are named
// Globals::SCENES, Globals::CLWORD and so on; the areas of the shared state name them
// through GlobalsTypes).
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

}  // namespace game
