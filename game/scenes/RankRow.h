#pragma once
// The row of every rank list (the classic leaderboard, the contest leaderboard): a
// listitemRankController with its background, the medals of the first three places, the
// place, the name and the points.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game::scenes {

// A row of `size` made for the template `templateName`. With `backgroundChild` the
// background and the texts sit on a child "bg" (the leaderboard's filler colours that child).
engine::Object* buildRankRow(const std::string& templateName, engine::Vec2 size,
                             bool backgroundChild);

}  // namespace game::scenes
