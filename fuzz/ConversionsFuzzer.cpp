// The game's conversions of server data on arbitrary answers: the checks and the apply step
// of every join answer, and the raw classic and board conversions of the shared state. Nothing
// may crash or read past a list, whatever the answer holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/state/Globals.h"
#include "game/state/ServerAnswers.h"
#include "protocol/Records.h"

namespace {

void classic(std::string_view bytes) {
    auto read = protocol::JoinClassicResponse::CreateFromJSON(bytes);
    if (!read) return;
    if (read->classic_games) {
        for (const auto& level : *read->classic_games) {
            game::Globals.setClassicKeys(level.classic_keyword);
            game::Globals.setClassicWords(level.classic_words);
            game::Globals.setClassicBoard(level.classic_boardletters);
            (void)game::Globals.setClassicTargetWords(level.classic_targetwords);
            (void)game::Globals.AllRevealed();
        }
    }
    (void)game::applyClassicJoin(*read);
    (void)game::applyClassicResume(std::move(*read));
}

void board(std::string_view bytes) {
    auto read = protocol::JoinResponse::CreateFromJSON(bytes);
    if (!read) return;
    game::Globals.setBoardLetters(read->boardletters);
    game::Globals.setWords(read->words);
    if (auto path = game::Globals.setKeywordPath(read->keywordpath)) {
        game::Globals.keywordpath = *path;
        game::Globals.setKeyword();
    }
    (void)game::applyContestJoin(*read);
    (void)game::applyPracticeJoin(*read);
}

void tutorial(std::string_view bytes) {
    auto read = protocol::tutorialResponse::CreateFromJSON(bytes);
    if (!read) return;
    (void)game::applyTutorial(*read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet;  // refusals write error lines; keep them off stderr
    quiet.clear();
    game::Globals.resetForTests();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    classic(bytes);
    board(bytes);
    tutorial(bytes);
    return 0;
}
