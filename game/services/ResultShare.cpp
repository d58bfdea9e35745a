/*
 * Composes the sentence for a finished game, logs it and passes it to the share facility.
 */
#include "game/services/ResultShare.h"

#include "engine/core/Log.h"
#include "engine/services/ShareFacility.h"
#include "game/state/Text.h"

namespace game {
namespace {

constexpr char kGameName[] = "Lexitorn";

}  // namespace

std::string longestOf(const std::vector<std::string>& words) {
    // Length counts UTF-16 units, not bytes, so an accented letter does not win by its encoding.
    // The strict comparison keeps the earlier word on a tie: CAT, HORSE, TIGER gives HORSE.
    std::string best;
    for (const auto& w : words)
        if (text::utf16Length(w) > text::utf16Length(best)) best = w;
    return best;
}

std::string resultShareText(const ResultShare& r) {
    std::string out = "I scored " + std::to_string(r.score) +
                      (r.score == 1 ? " point" : " points") + " in a " + kGameName + " " + r.mode +
                      " game";
    // Unknown parts are left out: a rank of 0 and an empty word add nothing.
    if (r.rank > 0) out += ", rank " + std::to_string(r.rank);
    if (!r.longestWord.empty()) out += ", longest word " + r.longestWord;
    out += ". Play ";
    out += kGameName;
    out += "!";
    return out;
}

void shareResult(const ResultShare& result) {
    const std::string text = resultShareText(result);
    engine::log::info("Sharing: " + text);
    engine::services::ShareFacility::shared().shareText(kGameName, text, "Share Via");
}

}  // namespace game
