#pragma once
// Inflected forms: a word made from a shorter word of the dictionary by one of the endings
// -S (-ES, -IES for -Y), -ED (-D after E, a doubled last consonant, -IED for -Y) or -ING (after
// a dropped E or a doubled last consonant). STARES (STARE), BOXES (BOX), CITIES (CITY),
// WALKED (WALK), RACED (RACE), STOPPED (STOP), MAKING (MAKE) are inflected; MISS, THING and
// BRED are not. The rule looks only at spelling, so an unrelated word that happens to end
// that way (NEWS from NEW) counts too; for choosing varied words that errs on the safe side.
#include <optional>
#include <string>
#include <string_view>

#include "server/words/Dictionary.h"

namespace server::words {

// The shorter dictionary word that `word` (upper case) inflects, or nothing.
std::optional<std::string> inflectedFrom(const Dictionary& dict, std::string_view word);

inline bool isInflected(const Dictionary& dict, std::string_view word) {
    return inflectedFrom(dict, word).has_value();
}

}  // namespace server::words
