#include "game/scenes/DemoClassicGame.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/start/UIManagerScript.h"
#include "game/state/ServerAnswers.h"
#include "protocol/JoinClassicRequest.h"

namespace game::scenes {
namespace {

// Real English words from each level's six letters; every target word lies in the grid
// (row by row, 8 cells a row) at the cells listed, and every letter cell belongs to a target.
constexpr std::string_view kDemoGame = R"json({
  "classic_games": [
    {
      "classic_keyword": "PLANET",
      "classic_boardletters": [
        "P", "L", "A", "N", "E", "T", "-", "-",
        "L", "-", "-", "-", "-", "E", "-", "P",
        "A", "N", "T", "E", "-", "N", "-", "E",
        "N", "-", "-", "-", "-", "-", "-", "T",
        "T", "A", "P", "E", "-", "-", "-", "A",
        "-", "-", "-", "-", "-", "-", "-", "L"
      ],
      "classic_words": [
        "PLANET", "PLANT", "PLANE", "PANEL", "PENAL", "PLATE", "PLEAT", "LEAPT", "PETAL", "LATEN",
        "ANTE", "ANT", "APE", "APT", "ATE", "EAT", "ALE", "LAP", "LATE", "LANE",
        "LEAN", "LENT", "NAP", "NAPE", "NEAP", "NEAT", "NET", "PAL", "PALE", "PAN",
        "PANE", "PANT", "PAT", "PATE", "PEA", "PEAL", "PEAT", "PEN", "PENT", "PET",
        "PLAN", "PLAT", "TAN", "TAP", "TAPE", "TEA", "TEAL", "TEN", "LET", "TALE"
      ],
      "classic_targetwords": [
        {"word": "PLANET", "indexes": ["0", "1", "2", "3", "4", "5"]},
        {"word": "PLANT", "indexes": ["0", "8", "16", "24", "32"]},
        {"word": "ANTE", "indexes": ["16", "17", "18", "19"]},
        {"word": "TAPE", "indexes": ["32", "33", "34", "35"]},
        {"word": "TEN", "indexes": ["5", "13", "21"]},
        {"word": "PETAL", "indexes": ["15", "23", "31", "39", "47"]}
      ],
      "classic_rarewords": ["PENAL", "LEAPT", "PLEAT", "NEAP"]
    },
    {
      "classic_keyword": "STREAM",
      "classic_boardletters": [
        "S", "T", "R", "E", "A", "M", "-", "-",
        "T", "-", "-", "-", "-", "A", "-", "-",
        "E", "A", "R", "S", "-", "S", "-", "-",
        "A", "-", "-", "-", "-", "T", "E", "A",
        "M", "A", "T", "E", "-", "E", "-", "-",
        "-", "-", "-", "-", "-", "R", "-", "-"
      ],
      "classic_words": [
        "STREAM", "MASTER", "TAMERS", "STEAM", "MATES", "MEATS", "TEAMS", "TAMES", "SMEAR", "REAMS",
        "MARES", "TEARS", "RATES", "STARE", "ASTER", "TAMER", "MATER", "SMART", "TRAMS", "MARTS",
        "STAR", "RATS", "ARTS", "TSAR", "TEAM", "MEAT", "MATE", "TAME", "SEAM", "SAME",
        "MESA", "ARMS", "RAMS", "MARS", "EARS", "ERAS", "SEAR", "RATE", "TEAR", "TARE",
        "MART", "TRAM", "STEM", "TERM", "REST", "SEAT", "EAST", "EATS", "ATE", "EAT",
        "TEA", "ARE", "ARM", "ART", "RAT", "TAR", "SEA", "SET", "MAT", "MET",
        "RAM", "SAT", "ERA", "EAR"
      ],
      "classic_targetwords": [
        {"word": "STREAM", "indexes": ["0", "1", "2", "3", "4", "5"]},
        {"word": "MASTER", "indexes": ["5", "13", "21", "29", "37", "45"]},
        {"word": "STEAM", "indexes": ["0", "8", "16", "24", "32"]},
        {"word": "EARS", "indexes": ["16", "17", "18", "19"]},
        {"word": "MATE", "indexes": ["32", "33", "34", "35"]},
        {"word": "TEA", "indexes": ["29", "30", "31"]}
      ],
      "classic_rarewords": ["ASTER", "MATER", "TAMERS", "TRAMS"]
    },
    {
      "classic_keyword": "GARDEN",
      "classic_boardletters": [
        "G", "A", "R", "D", "E", "N", "-", "D",
        "R", "-", "-", "-", "-", "E", "-", "A",
        "A", "G", "E", "-", "-", "A", "-", "N",
        "N", "-", "-", "-", "-", "R", "-", "G",
        "D", "E", "A", "R", "-", "-", "-", "E",
        "-", "-", "-", "-", "-", "-", "-", "R"
      ],
      "classic_words": [
        "GARDEN", "DANGER", "GANDER", "RANGED", "RANGE", "ANGER", "GRADE", "RAGED", "GRAND", "DEAN",
        "DARE", "DEAR", "READ", "DRAG", "GRAD", "RANG", "RAGE", "GEAR", "NEAR", "EARN",
        "DARN", "NERD", "REND", "AGED", "DREG", "AGE", "AND", "ARE", "DEN", "END",
        "ERA", "EAR", "NAG", "RAG", "RAN", "RED"
      ],
      "classic_targetwords": [
        {"word": "GARDEN", "indexes": ["0", "1", "2", "3", "4", "5"]},
        {"word": "GRAND", "indexes": ["0", "8", "16", "24", "32"]},
        {"word": "NEAR", "indexes": ["5", "13", "21", "29"]},
        {"word": "AGE", "indexes": ["16", "17", "18"]},
        {"word": "DEAR", "indexes": ["32", "33", "34", "35"]},
        {"word": "DANGER", "indexes": ["7", "15", "23", "31", "39", "47"]}
      ],
      "classic_rarewords": ["GANDER", "RANGED", "DREG"]
    }
  ],
  "classic_roundcount": 3,
  "classic_boardtime": 120,
  "classic_targetbonus": 10,
  "classic_wordbonus": 10,
  "classic_rarebonus": 20,
  "classic_timebonus": 1,
  "classic_gameendmincoins": 10,
  "classic_gameendmaxcoins": 30,
  "classic_result": "demo"
})json";

}  // namespace

std::string_view demoClassicGameJson() {
    return kDemoGame;
}

bool startDemoClassicGame(bool timed) {
    auto read = protocol::JoinClassicResponse::CreateFromJSON(kDemoGame);
    if (!read) {
        engine::log::error("The demo classic game can't be read: " + read.error);
        return false;
    }
    if (!applyClassicJoin(std::move(*read))) return false;
    return UIManagerScript::loadScene(timed ? "ClassicGame" : "ClassicGameUntimed");
}

}  // namespace game::scenes
