#pragma once
// Posts of the game tests straight to the reference server carry the player's key, as the
// game does: the server binds the first secret it sees for an id and refuses the id without
// it. The game's own player (Globals.id) uses Globals.playerSecret; every other id gets a
// fixed secret of its own.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/state/Globals.h"

namespace game::testing {

// 32 lower-case hex digits, the same for the same id.
inline std::string testSecretOf(const std::string& id) {
    if (id == Globals.id && !Globals.playerSecret.empty()) return Globals.playerSecret;
    const auto h = static_cast<unsigned long long>(std::hash<std::string>{}(id));
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", h, h ^ 0x5bd1e9955bd1e995ull);
    return text;
}

// `fields` with "_secret" added last for the id they name, unless one is there.
inline std::vector<std::pair<std::string, std::string>> withTestSecret(
    std::vector<std::pair<std::string, std::string>> fields) {
    std::string id;
    for (const auto& [name, value] : fields) {
        if (name == "_secret") return fields;
        if (name == "_id") id = value;
    }
    if (!id.empty()) fields.emplace_back("_secret", testSecretOf(id));
    return fields;
}

}  // namespace game::testing
