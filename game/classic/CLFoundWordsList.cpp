/*
 * Turns the found words into one block of text, grouped by kind, and shows it over the level.
 * describe() builds the text without touching any object, and show() hands it to the label before
 * activating the list. hide() only deactivates the object, so the next show() writes the text
 * afresh.
 */
#include "game/classic/CLFoundWordsList.h"

#include <utility>

#include "engine/core/Object.h"

namespace game {
namespace {

constexpr int kWordsPerLine = 3;

}  // namespace

std::string CLFoundWordsList::describe(const std::vector<classic::FoundWord>& found) {
    if (found.empty()) return kNoneYet;
    using classic::WordKind;
    const std::pair<WordKind, const char*> groups[] = {{WordKind::Target, kTargetHeading},
                                                       {WordKind::Rare, kRareHeading},
                                                       {WordKind::Bonus, kBonusHeading}};
    std::vector<std::string> lines;
    // One pass over the whole list per kind keeps the words of a kind in the order found.
    for (const auto& [kind, heading] : groups) {
        std::vector<std::string> words;
        for (const auto& w : found)
            if (w.kind == kind) words.push_back(w.word + " +" + std::to_string(w.points));
        if (words.empty()) continue;
        lines.push_back(std::string("<b>") + heading + "</b>");
        // With four words, i = 0 and i = 3 start new lines, while 1 and 2 join the line of word 0.
        // Because i = 0 starts a line, no word is appended to the heading.
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i % kWordsPerLine == 0)
                lines.push_back(words[i]);
            else
                lines.back() += "   " + words[i];
        }
    }
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

void CLFoundWordsList::show(const std::vector<classic::FoundWord>& found) {
    if (auto* label = listText.get()) label->setText(describe(found));
    object().setActive(true);
    object().setAsLastSibling();
}

void CLFoundWordsList::hide() {
    object().setActive(false);
}

bool CLFoundWordsList::isShown() const {
    return object().activeSelf();
}

}  // namespace game
