/*
 * Turns the game's shared state into one JSON object that the caller owns, reading the fields
 * during the call and changing none of them. The field list in sharedStateJson hands every value
 * to toJson, and overload resolution picks the JSON form from the C++ type of the field. Enums
 * become names where one is known, structs become small objects, and the remaining types go
 * through the template and the conversions of the JSON library.
 */
#include "apps/lexitorn/StateDump.h"

#include <optional>
#include <string>
#include <vector>

#include "game/state/Globals.h"

namespace lexitorn {
namespace {

using game::Globals;
using Json = nlohmann::json;

// The fallback for types without an overload below. An overload that is not a template wins on an
// equal match, so an enum that lacks one would still compile here and come out as a bare number.
template <class T>
Json toJson(const T& value) {
    return value;
}

// An unset string becomes null, which keeps its key in the output and stays distinct from a string
// that is set but empty.
Json toJson(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The names are looked up by position, so their order must follow the enumerators of SCENES: value
// 0 gives START and value 13 gives CL_GAME.
Json toJson(Globals::SCENES s) {
    static const char* const names[] = {"START",         "GAME",          "SOLO",
                                        "STUDENT",       "SOLO_WORDLIST", "STUDENT_WORDLIST",
                                        "WORDLIST",      "RANK",          "LEADERBOARD",
                                        "STORE",         "SETTINGS",      "ACHIEVEMENTS",
                                        "TUTORIAL",      "CL_GAME",       "CL_LEVEL_SUCCESS",
                                        "CL_LEVEL_FAIL", "CL_GAME_END"};
    // The unsigned cast turns a negative value into a huge one, so a single comparison covers both
    // ends. With 17 names, value 17 is written as the number 17.
    const auto i = static_cast<std::size_t>(s);
    return i < std::size(names) ? Json(names[i]) : Json(static_cast<int>(s));
}

Json toJson(Globals::GAMEMODES m) {
    // With no default label, compilers can warn when a new mode has no case. Such a value leaves
    // the switch and is written as its number.
    switch (m) {
        case Globals::GAMEMODES::MULTI:
            return "MULTI";
        case Globals::GAMEMODES::SOLO:
            return "SOLO";
        case Globals::GAMEMODES::LEARNER:
            return "LEARNER";
    }
    return static_cast<int>(m);
}

Json toJson(const std::vector<Globals::CLWORD>& words) {
    // Starts as an array because a default Json is null; an empty list must come out as [].
    Json out = Json::array();
    for (const auto& w : words) {
        Json cells = Json::array();
        for (const auto& c : w.indexes)
            cells.push_back({{"idx", c.idx}, {"isRevealed", c.isRevealed}});
        out.push_back({{"word", w.word}, {"found", w.found}, {"indexes", std::move(cells)}});
    }
    return out;
}

Json toJson(const std::vector<Globals::CLLETTER>& cells) {
    Json out = Json::array();
    for (const auto& c : cells)
        out.push_back({{"letter", c.letter}, {"status", static_cast<int>(c.status)}});
    return out;
}

Json toJson(const std::vector<game::RankInfo>& rows) {
    Json out = Json::array();
    for (const auto& r : rows)
        out.push_back({{"name", r.name}, {"score", r.score}, {"rank", r.rank}, {"id", r.id}});
    return out;
}

// The levels of the joined classic game: how many there are, none before a join.
Json toJson(const std::optional<std::vector<protocol::JoinClassicGame>>& games) {
    // Null before a join differs from 0, which means a joined game with an empty list of levels.
    return games ? Json(games->size()) : Json(nullptr);
}

}  // namespace

nlohmann::json sharedStateJson() {
    Json out = Json::object();
// The # operator makes the key from the field's own name, so renaming a field also renames its key
// for scripts. The object sorts its keys, so the grouping below does not show in the output.
#define LEXITORN_FIELD(name) out[#name] = toJson(Globals.name)
    // Navigation and run flags.
    LEXITORN_FIELD(scene);
    LEXITORN_FIELD(prevScene);
    LEXITORN_FIELD(gameMode);
    LEXITORN_FIELD(Test);
    LEXITORN_FIELD(server);
    LEXITORN_FIELD(waiting);
    LEXITORN_FIELD(gameEnded);
    LEXITORN_FIELD(inputEnded);
    // Player and counters.
    LEXITORN_FIELD(id);
    LEXITORN_FIELD(playername);
    LEXITORN_FIELD(playerrank);
    LEXITORN_FIELD(playerpoints);
    LEXITORN_FIELD(myPoints);
    LEXITORN_FIELD(firstGame);
    LEXITORN_FIELD(coins);
    LEXITORN_FIELD(score);
    LEXITORN_FIELD(gameCount);
    LEXITORN_FIELD(levelCount);
    LEXITORN_FIELD(SessionGameCount);
    LEXITORN_FIELD(clSuccessfulGameCount);
    LEXITORN_FIELD(hunterCount);
    LEXITORN_FIELD(masterCount);
    LEXITORN_FIELD(LegendCount);
    LEXITORN_FIELD(LeaderCount);
    LEXITORN_FIELD(leaderBoardScore);
    LEXITORN_FIELD(huntersuccess);
    LEXITORN_FIELD(legendsuccess);
    LEXITORN_FIELD(newboardrecord);
    LEXITORN_FIELD(soundState);
    LEXITORN_FIELD(rated);
    LEXITORN_FIELD(tutorial);
    // The board of the hexagonal modes.
    LEXITORN_FIELD(boardletters);
    LEXITORN_FIELD(words);
    LEXITORN_FIELD(foundWords);
    LEXITORN_FIELD(keyword);
    LEXITORN_FIELD(keywordpath);
    LEXITORN_FIELD(wordsTutorialSelected);
    LEXITORN_FIELD(tutorialSelectedPaths);
    LEXITORN_FIELD(targetPoint);
    LEXITORN_FIELD(targetPlayer);
    LEXITORN_FIELD(boardPos);
    // The classic game and its current level.
    LEXITORN_FIELD(classicGames);
    LEXITORN_FIELD(CLMaxLevels);
    LEXITORN_FIELD(CLBoardTime);
    LEXITORN_FIELD(CLcurrentLevel);
    LEXITORN_FIELD(CLlevel);
    LEXITORN_FIELD(CLprevPoints);
    LEXITORN_FIELD(ClLevelSuccess);
    LEXITORN_FIELD(CLremTime);
    LEXITORN_FIELD(CLremainingHintCount);
    LEXITORN_FIELD(CLtargetCnt);
    LEXITORN_FIELD(CLbonusCnt);
    LEXITORN_FIELD(CLrareCnt);
    LEXITORN_FIELD(CLTARGETPTS);
    LEXITORN_FIELD(CLBONUSPTS);
    LEXITORN_FIELD(CLRAREPTS);
    LEXITORN_FIELD(CLTIMEPTS);
    LEXITORN_FIELD(classic_keyword);
    LEXITORN_FIELD(classic_letters);
    LEXITORN_FIELD(classic_words);
    LEXITORN_FIELD(classic_targetwords);
    LEXITORN_FIELD(classic_rarewords);
    LEXITORN_FIELD(CLBoardletters);
    // Rankings.
    LEXITORN_FIELD(leaderboard);
    LEXITORN_FIELD(cl_leaderboard);
    LEXITORN_FIELD(gamerank);
#undef LEXITORN_FIELD
    return out;
}

}  // namespace lexitorn
