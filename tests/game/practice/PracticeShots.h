#pragma once
// Offscreen pictures of the practice and tutorial scenes (tests/support/Snapshot.h) and a
// trace held on the board for them.
#include <vector>

#include "tests/game/practice/PracticeFixture.h"
#include "tests/support/Snapshot.h"

namespace game::testing {

class PracticeShots : public PracticeTest {
  protected:
    static constexpr int kW = 632, kH = 1366;

    engine::ui::Color shoot(const char* file, const engine::Object* probe,
                            engine::Vec3 offset = {}) {
        return test::snapshot(eng(), kW, kH, file, probe, offset);
    }
    // Presses the first cell and slides over the others, the finger still down.
    void hold(const std::vector<int>& ids) {
        engine::Vec2 p = screenOf(ids[0]);
        d().pointerDown(p.x, p.y, 0);
        d().step();
        for (std::size_t k = 1; k < ids.size(); ++k) {
            p = screenOf(ids[k]);
            d().pointerMove(p.x, p.y, 0);
            d().step();
        }
    }
};

}  // namespace game::testing
