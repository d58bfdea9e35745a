/*
 * Looks up a word's meaning and shows it in a popup. open builds the popup, adds the request
 * runner and the card, and calls ask, which either shows a kept answer at once or posts the word.
 * The reply passes through onAnswer and definitionText to show, which fills the popup's text. Kept
 * answers are shared by all cards and keyed by the upper-case word.
 */
#include "game/lookup/DefinitionCard.h"

#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/net/REST2020.h"
#include "game/state/Globals.h"
#include "game/widgets/Templates.h"
#include "game/widgets/popupScreenController.h"
#include "protocol/DefineResponse.h"
#include "protocol/FormFields.h"
#include "protocol/Paths.h"

namespace game {
namespace {

// Answers of this run: the card's text for each word asked (only answers the server gave;
// a failed connection is asked again next time).
std::unordered_map<std::string, std::string>& keptAnswers() {
    // A function-local static is built on first use and lives until the program ends, so it
    // outlasts the cards that fill it.
    static std::unordered_map<std::string, std::string> kept;
    return kept;
}

// Changes ASCII a to z and leaves other bytes as they are, independent of the locale.
std::string upper(std::string_view w) {
    std::string out(w);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

// Returns the first entry that matches the word and has senses. The comparison is exact, so the
// caller's case must match the answer's; DefinitionCard passes upper case.
std::optional<std::string> definitionText(std::string_view word, std::string_view body) {
    const auto read = protocol::DefineResponse::CreateFromJSON(body);
    if (!read) return std::nullopt;
    for (const auto& d : read->definitions) {
        if (d.word != word || d.senses.empty()) continue;
        std::string lower = std::string(word);
        // Setting bit 0x20 lowers ASCII letters ('R' 0x52 becomes 'r' 0x72), which holds for words
        // made of letters.
        for (char& c : lower) c = static_cast<char>(c | 0x20);
        std::string text;
        for (std::size_t i = 0; i < d.senses.size() && i < 3; ++i) {
            const auto& s = d.senses[i];
            if (i > 0) text += "\n\n";
            text += s.pos;
            // For RAN with the lemma "run", the lemma differs from "ran" and ", from RUN" is
            // added; for RUN itself nothing is.
            if (!s.lemma.empty() && s.lemma != lower) text += ", from " + upper(s.lemma);
            text += ": " + s.gloss;
        }
        return text;
    }
    return std::nullopt;
}

DefinitionCard* DefinitionCard::open(engine::Object* parent, std::string_view word) {
    popupScreenController* popup = createPopup(parent, upper(word), std::string(kLookingUpTxt));
    if (popup == nullptr) return nullptr;
    engine::Object& root = popup->object();
    // The senses take the room of the panel between its title and its exit button.
    if (engine::Object* text = root.findChild("Text")) {
        auto& rt = engine::ui::rectTransformOf(*text);
        rt.setSizeDelta({1000, 860});
        text->setLocalPosition({0, 20, 0});
        if (auto* t = text->getComponent<engine::ui::Text>()) {
            t->setFontSize(48);  // 11 CSS px on a 360 x 640 phone
            t->setRichText(false);  // glosses are plain text, never markup
        }
    }
    // The runner is added before ask, which looks it up on this object and returns without a
    // request if it finds none.
    root.addComponent<REST2020>();
    auto* card = root.addComponent<DefinitionCard>();
    card->word_ = upper(word);
    card->ask();
    return card;
}

void DefinitionCard::clearKeptAnswers() {
    keptAnswers().clear();
}

void DefinitionCard::ask() {
    if (const auto kept = keptAnswers().find(word_); kept != keptAnswers().end()) {
        show(kept->second);
        return;
    }
    auto* runner = object().getComponent<REST2020>();
    if (runner == nullptr) return;
    waiting_ = true;
    // The card may be closed before the answer comes, so the callbacks go through a handle and do
    // nothing once it is gone.
    const engine::Ref<DefinitionCard> self = refAs<DefinitionCard>();
    runner->POST(
        Globals.server + protocol::paths::kDefine, {{"word", word_}}, {},
        [self](engine::net::WebRequest& www) {
            if (auto* card = self.get()) card->onAnswer(www);
        },
        [self](engine::net::WebRequest&) {
            if (auto* card = self.get()) {
                card->waiting_ = false;
                card->show(Globals.connectionerrTxt);
            }
        });
}

// Decides what is shown and what is kept. A usable 200 and a 404 are kept; an unreadable 200 shows
// the connection text, other statuses show the no-definition text, and both are asked again next
// time.
void DefinitionCard::onAnswer(engine::net::WebRequest& www) {
    waiting_ = false;
    std::string text;
    if (www.status() == 200) {
        const auto read = definitionText(word_, www.body());
        if (!read) {
            engine::log::error("Definition answer unreadable for " + word_);
            show(Globals.connectionerrTxt);
            return;
        }
        text = *read;
    } else {
        // 404: the server knows no meaning; 503: it has no dictionaries (now).
        text = std::string(kNoDefinitionTxt);
        if (www.status() != 404) {
            show(text);
            return;  // not kept: the dictionaries may be there next time
        }
    }
    // The map takes its copy before the text is moved into show.
    keptAnswers()[word_] = text;
    show(std::move(text));
}

// shown_ is updated even if the popup has no "Text" child, so shownText still reports the current
// text.
void DefinitionCard::show(std::string text) {
    shown_ = std::move(text);
    if (engine::Object* o = object().findChild("Text"))
        if (auto* t = o->getComponent<engine::ui::Text>()) t->setText(shown_);
}

}  // namespace game
