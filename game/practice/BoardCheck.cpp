/*
 * Turns a board's faults into sentences, so that a scene can refuse the board before it indexes
 * into it. The tutorial check builds on the general one and then compares its paths with its
 * words.
 */
#include "game/practice/BoardCheck.h"

#include <vector>

#include "game/state/ServerAnswers.h"
#include "game/state/Text.h"

namespace game::practice {

std::optional<std::string> boardStateFault(const BoardState& board) {
    std::vector<std::string> path;
    for (int id : board.keywordpath) path.push_back(std::to_string(id));
    return boardFault(board.boardletters, board.words, path);
}

std::optional<std::string> tutorialStateFault(const BoardState& board) {
    if (auto fault = boardStateFault(board)) return fault;
    const auto& words = board.wordsTutorialSelected;
    const auto& paths = board.tutorialSelectedPaths;
    // Must come before the loop, which uses one index for both lists.
    if (paths.size() != words.size())
        return std::to_string(words.size()) + " tutorial words have " +
               std::to_string(paths.size()) + " paths";
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string spelled;
        for (int id : paths[i]) {
            if (id < 1 || id > kBoardCells)
                return "the path of " + words[i] + " has cell " + std::to_string(id);
            // Ids count from 1: cell 1 is boardletters[0]. The board check above has already made
            // sure of the letters.
            spelled += board.boardletters[static_cast<std::size_t>(id - 1)];
        }
        if (text::toUpper(spelled) != text::toUpper(words[i]))
            return "the path of " + words[i] + " spells " + spelled;
    }
    return std::nullopt;
}

}  // namespace game::practice
