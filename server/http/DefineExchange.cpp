// "/define": short definitions of the words a player sees in a word list.
//
// Fields: "word", one word, or "words", up to kMaxDefinedWords words joined by ","; each 1 to
// Definitions::kMaxWordLength letters A-Z (any case). The answer lists the asked words that
// have a definition, in the order asked (a repeated word once): 200 when at least one has,
// 404 when none has, 400 for an unusable request, 503 while the definitions are still
// loading or when the server has none (Retry-After does not apply: the answer says which).
// Blocked words are never defined. No player is involved: the exchange reads no store.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "protocol/DefineResponse.h"
#include "protocol/FormFields.h"
#include "server/http/GameApi.h"

namespace server::http {
namespace {

constexpr std::size_t kMaxDefinedWords = 200;

Answer error(int status, std::string_view message) {
    return {status, nlohmann::json{{"error", message}}.dump()};
}

bool plainWord(std::string_view w) {
    if (w.empty() || w.size() > words::Definitions::kMaxWordLength) return false;
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace

Answer GameApi::define(const FormBody& form) {
    std::vector<std::string> asked;
    if (const std::string* one = form.get("word")) {
        asked.push_back(*one);
    } else if (const std::string* list = form.get(protocol::fields::kWords)) {
        std::string_view rest = *list;
        while (true) {
            const auto comma = rest.find(protocol::fields::kWordsSeparator);
            asked.emplace_back(rest.substr(0, comma));
            if (asked.size() > kMaxDefinedWords) return error(400, "too many words");
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    } else {
        return error(400, "\"word\" or \"words\" is missing");
    }
    for (auto& w : asked) {
        if (!plainWord(w)) return error(400, "a word must be 1 to 24 letters A-Z");
        w = words::toUpperWord(w);
    }

    const auto shelf = settings_.definitions;
    if (!shelf || shelf->state() == words::DefinitionShelf::State::Unavailable)
        return error(503, "definitions are unavailable");
    const auto definitions = shelf->get();
    if (!definitions) return error(503, "definitions are loading");

    protocol::DefineResponse r;
    for (const auto& w : asked) {
        if (dictionary_.isBlocked(w)) continue;
        const bool repeat = std::any_of(r.definitions.begin(), r.definitions.end(),
                                        [&](const auto& d) { return d.word == w; });
        if (repeat) continue;
        protocol::WordDefinition d{w, {}};
        for (auto& s : definitions->define(w))
            d.senses.push_back(
                {std::string(words::partName(s.part)), std::move(s.lemma), std::move(s.gloss)});
        if (!d.senses.empty()) r.definitions.push_back(std::move(d));
    }
    if (r.definitions.empty()) return error(404, "no definition found");
    return {200, r.ToJSON()};
}

}  // namespace server::http
