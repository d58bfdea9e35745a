#pragma once
// The classic level's reports to the publisher analytics service.
namespace game::classic {

// A level start: level number `level`, attempt 1, no score, mission type and name "Level".
void reportLevelStart(int level);

}  // namespace game::classic
