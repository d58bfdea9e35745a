/*
 * Undoes an ending by spelling alone: cuts letters off the word, adds back what the ending may
 * have replaced, and asks the dictionary whether the result is a word. Within a branch the first
 * candidate found wins.
 */
#include "server/words/Inflection.h"

namespace server::words {

namespace {

// Strictly longer, so a word that is nothing but the ending does not count.
bool endsWith(std::string_view word, std::string_view end) {
    return word.size() > end.size() && word.substr(word.size() - end.size()) == end;
}

bool isVowel(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

}  // namespace

std::optional<std::string> inflectedFrom(const Dictionary& dict, std::string_view word) {
    // Each candidate is the word without an ending, plus what the ending replaced.
    auto tryBase = [&](std::size_t cut, std::string_view add) -> std::optional<std::string> {
        // Three letters must remain before anything is added, which also keeps the subtraction
        // below from wrapping: THING less ING leaves TH, so THE is never tried.
        if (word.size() < cut + kMinWordLength) return std::nullopt;
        std::string base(word.substr(0, word.size() - cut));
        base += add;
        if (base.size() < kMinWordLength || !dict.contains(base)) return std::nullopt;
        return base;
    };
    // A doubled last consonant before -ED or -ING (STOPPED, RUNNING): the base ends once.
    auto doubled = [&](std::size_t ending) -> std::optional<std::string> {
        if (word.size() < ending + 2) return std::nullopt;
        const char last = word[word.size() - ending - 1];
        // STOPPED with ending 2 compares its two Ps, then cuts three letters to give STOP.
        if (isVowel(last) || last != word[word.size() - ending - 2]) return std::nullopt;
        return tryBase(ending + 1, "");
    };
    std::optional<std::string> base;
    if (endsWith(word, "S") && !endsWith(word, "SS")) {
        if (!(base = tryBase(1, "")) && endsWith(word, "ES")) base = tryBase(2, "");
        if (!base && endsWith(word, "IES")) base = tryBase(3, "Y");
    } else if (endsWith(word, "ED")) {
        if (!(base = tryBase(2, "")) && !(base = tryBase(1, "")) && !(base = doubled(2)) &&
            endsWith(word, "IED")) {
            base = tryBase(3, "Y");
        }
    } else if (endsWith(word, "ING")) {
        if (!(base = tryBase(3, "")) && !(base = tryBase(3, "E"))) base = doubled(3);
    }
    return base;
}

}  // namespace server::words
