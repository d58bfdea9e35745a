#pragma once
// The card that shows what a word means: opened when a word of a word list is tapped, it asks
// the game server ("/define") and shows up to three short senses, "No definition found" when
// the server knows none, or the connection text when it cannot be reached. Answers are kept
// for the rest of the run, so a word tapped again opens at once without a request.
//
//   game::DefinitionCard::open(&object(), "RAN");
//
// The card is the popup panel (title: the word; text: the senses; its exit button closes it)
// with a request runner and this component on it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/net/WebRequests.h"

namespace game {

class DefinitionCard : public engine::Component {
  public:
    // Opens the card for `word` under `parent` (drawn on top). Null, with an error line, when
    // the popup template cannot be made.
    static DefinitionCard* open(engine::Object* parent, std::string_view word);

    // What the card shows under its title.
    const std::string& shownText() const { return shown_; }
    // True while the answer is awaited.
    bool waiting() const { return waiting_; }

    // Forgets every kept answer (tests; a new run starts empty).
    static void clearKeptAnswers();

    // The texts of the card.
    static constexpr std::string_view kNoDefinitionTxt = "No definition found";
    static constexpr std::string_view kLookingUpTxt = "Looking it up...";

  private:
    void ask();
    void onAnswer(engine::net::WebRequest& www);
    void show(std::string text);

    std::string word_;  // upper case
    std::string shown_;
    bool waiting_ = false;
};

// The card's text for an answer body of "/define": the senses of `word`, each "part: gloss",
// with the base form named when it is another word ("verb, from RUN: ..." for RAN); nothing
// when the body cannot be read or holds no sense of the word.
std::optional<std::string> definitionText(std::string_view word, std::string_view body);

}  // namespace game
