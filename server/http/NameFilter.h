#pragma once
// The check of a name a player chooses for themselves ("/update_playername"): names are public
// on every leaderboard, so a name that is or holds a blocked word as a whole token is refused.
// Blocked: the words of the dictionary's block list and the offensive word patterns (compiled
// in). A name is cut into tokens at everything but letters and the digits and signs that
// stand in for letters, and where a lower-case letter meets an upper-case one ("BigWord"); a
// run of single-letter tokens ("w.o.r.d") is also read as one token. Each token is compared
// with case folded and the stand-ins read as the letters they look like (0 o, 1 i or l, 3 e,
// 4 a, 5 s, 7 t, 8 b, @ a, $ s, ! i, | l). No word is looked for inside a longer token,
// except where a pattern itself says so, so innocent words that contain a short blocked word
// pass. Names the game makes, and names other exchanges merely carry, are not checked.
#include <optional>
#include <string>
#include <string_view>

#include "server/words/Dictionary.h"
#include "server/words/WordPatterns.h"

namespace server::http {

class NameFilter {
  public:
    // Keeps a reference to the dictionary, which must outlive the filter.
    explicit NameFilter(const words::Dictionary& dictionary);

    // True when the name holds a blocked word as a whole token.
    bool blocks(std::string_view name) const;

  private:
    bool blockedToken(const std::string& token) const;

    const words::Dictionary& dictionary_;
    std::optional<words::WordPatterns> patterns_;
};

}  // namespace server::http
