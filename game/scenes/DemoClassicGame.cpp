/*
 * Starts a classic game from a join answer written out as JSON, so no request is sent here to get
 * one. The text goes through JoinClassicResponse and then applyClassicJoin, and the level scene is
 * loaded only after both have succeeded. The data must therefore keep the form that the response
 * type reads; note that cell indexes are strings there, not numbers. The round count of 3 equals
 * the number of entries in classic_games, so a level added or removed should change both.
 */
#include "game/scenes/DemoClassicGame.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/start/UIManagerScript.h"
#include "game/state/ServerAnswers.h"
#include "protocol/JoinClassicRequest.h"

namespace game::scenes {
namespace {

// Each level's word list holds every word of 3 or more letters of the reference server's word
// lists that its six letters spell, and its rare words are those the server counts as rare
// (the targets aside). Every target word lies in the grid (row by row, 8 cells a row) at the
// cells listed, and every letter cell belongs to a target.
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
        "PLANET", "PLATEN", "LEAPT", "LEPTA", "PANEL", "PATEN", "PENAL", "PETAL", "PLANE",
        "PLANT", "PLATE", "PLEAT", "PLENA", "ANTE", "ETNA", "LANE", "LATE", "LEAN", "LEAP",
        "LENT", "NAPE", "NEAP", "NEAT", "PALE", "PANE", "PANT", "PATE", "PEAL", "PEAN",
        "PEAT", "PELT", "PENT", "PLAN", "PLEA", "TAEL", "TALE", "TAPE", "TEAL", "ALE",
        "ALP", "ANE", "ANT", "APE", "APT", "ATE", "EAT", "ETA", "LAP", "LEA", "LET", "NAE",
        "NAP", "NET", "PAL", "PAN", "PAT", "PEA", "PEN", "PET", "TAN", "TAP", "TEA", "TEN"
      ],
      "classic_targetwords": [
        {"word": "PLANET", "indexes": ["0", "1", "2", "3", "4", "5"]},
        {"word": "PLANT", "indexes": ["0", "8", "16", "24", "32"]},
        {"word": "ANTE", "indexes": ["16", "17", "18", "19"]},
        {"word": "TAPE", "indexes": ["32", "33", "34", "35"]},
        {"word": "TEN", "indexes": ["5", "13", "21"]},
        {"word": "PETAL", "indexes": ["15", "23", "31", "39", "47"]}
      ],
      "classic_rarewords": [
        "LEPTA", "PATEN", "PLENA", "ETNA", "NEAP", "PEAN", "TAEL", "ALP", "ANE", "NAE"
      ]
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
        "ARMETS", "MASTER", "MATERS", "STREAM", "TAMERS", "ARMET", "ASTER", "MARES",
        "MARTS", "MASER", "MATER", "MATES", "MEATS", "RATES", "REAMS", "RESAT", "SATEM",
        "SMART", "SMEAR", "STARE", "STEAM", "TAMER", "TAMES", "TARES", "TASER", "TEAMS",
        "TEARS", "TERMS", "TRAMS", "ARES", "ARMS", "ARTS", "EARS", "EAST", "EATS", "ERAS",
        "ERST", "ETAS", "MARE", "MARS", "MART", "MAST", "MATE", "MATS", "MEAT", "MESA",
        "RAMS", "RATE", "RATS", "REAM", "REMS", "REST", "RETS", "SAME", "SATE", "SEAM",
        "SEAR", "SEAT", "SETA", "STAR", "STEM", "TAME", "TAMS", "TARE", "TARS", "TEAM",
        "TEAR", "TEAS", "TERM", "TRAM", "ARE", "ARM", "ART", "ATE", "EAR", "EAT", "EMS",
        "ERA", "ERT", "ETA", "MAR", "MAS", "MAT", "MES", "MET", "RAM", "RAT", "SAT", "SEA",
        "SET", "TAM", "TAR", "TEA"
      ],
      "classic_targetwords": [
        {"word": "STREAM", "indexes": ["0", "1", "2", "3", "4", "5"]},
        {"word": "MASTER", "indexes": ["5", "13", "21", "29", "37", "45"]},
        {"word": "STEAM", "indexes": ["0", "8", "16", "24", "32"]},
        {"word": "EARS", "indexes": ["16", "17", "18", "19"]},
        {"word": "MATE", "indexes": ["32", "33", "34", "35"]},
        {"word": "TEA", "indexes": ["29", "30", "31"]}
      ],
      "classic_rarewords": [
        "ARMETS", "MATERS", "ARMET", "MASER", "MATER", "RESAT", "SATEM", "ERST", "ETAS",
        "REMS", "RETS", "SETA", "ERT"
      ]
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
        "DANGER", "GANDER", "GARDEN", "RANGED", "ANGER", "DENAR", "GRADE", "GRAND", "RAGED",
        "RANGE", "REDAN", "AGED", "DANG", "DARE", "DARG", "DARN", "DEAN", "DEAR", "DRAG",
        "DREG", "EARN", "EGAD", "GEAN", "GEAR", "GRAD", "GRAN", "NARD", "NEAR", "NERD",
        "RAGE", "RAND", "RANG", "READ", "REND", "AGE", "AND", "ANE", "ARE", "DEN", "EAR",
        "END", "ERA", "ERG", "GAD", "GAN", "GAR", "NAE", "NAG", "RAG", "RAN", "RED"
      ],
      "classic_targetwords": [
        {"word": "GARDEN", "indexes": ["0", "1", "2", "3", "4", "5"]},
        {"word": "GRAND", "indexes": ["0", "8", "16", "24", "32"]},
        {"word": "NEAR", "indexes": ["5", "13", "21", "29"]},
        {"word": "AGE", "indexes": ["16", "17", "18"]},
        {"word": "DEAR", "indexes": ["32", "33", "34", "35"]},
        {"word": "DANGER", "indexes": ["7", "15", "23", "31", "39", "47"]}
      ],
      "classic_rarewords": [
        "DENAR", "REDAN", "DANG", "DARG", "DREG", "EGAD", "GEAN", "GRAN", "NARD", "RAND",
        "ANE", "GAN", "GAR", "NAE"
      ]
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

// Gives out the same text that startDemoClassicGame reads. The view points at a constant with
// static storage, so it stays valid for the whole run and the caller has nothing to free. When
// editing a level, a cell's index is row * 8 + column: PLANT at 0, 8, 16, 24, 32 runs down the
// first column and shares cell 0 with the P of PLANET, and "-" marks a cell without a letter. Each
// level needs all 48 entries, or the indexes after a gap would point at the wrong letters.
std::string_view demoClassicGameJson() {
    return kDemoGame;
}

// Returns true only when the text was read, the answer was applied and loadScene reported success.
// The flag chooses nothing but the scene: both variants get the same levels, bonuses and board
// time of 120 from the data.
bool startDemoClassicGame(bool timed) {
    // The text is parsed again on each call, so every start gets its own response object and
    // nothing is carried over from an earlier one.
    auto read = protocol::JoinClassicResponse::CreateFromJSON(kDemoGame);
    if (!read) {
        // Reached when an edit to the text above breaks its form. The parser's message goes to the
        // log, since the caller only learns that the start failed.
        engine::log::error("The demo classic game can't be read: " + read.error);
        return false;
    }
    // The response is moved into the call because it is not needed again; read must not be used
    // after this line. On a refusal the function stops before the scene changes, so the player
    // stays on the current screen.
    if (!applyClassicJoin(std::move(*read))) return false;
    // Comes last so that the level opens on the answer just applied. The two names are the timed
    // and the untimed scene, and an unsuccessful load is passed on as false, without a log line
    // from here.
    return UIManagerScript::loadScene(timed ? "ClassicGame" : "ClassicGameUntimed");
}

}  // namespace game::scenes
