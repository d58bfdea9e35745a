#pragma once
// Offscreen pictures of the practice and tutorial scenes: the frame drawn into a PNG in the
// build folder and the colour at a point of the scene.
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "tests/game/practice/PracticeFixture.h"

namespace game::testing {

class PracticeShots : public PracticeTest {
  protected:
    static constexpr int kW = 632, kH = 1366;

    // Draws the current frame into `file` and returns the colour at `probe`'s centre moved
    // by `offset` canvas units.
    engine::ui::Color shoot(const char* file, const engine::Object* probe,
                            engine::Vec3 offset = {}) {
        engine::render::OffscreenRenderer r(kW, kH);
        EXPECT_TRUE(r.ok());
        r.render(eng());
        const std::string path = std::string(LEXITORN_BINARY_DIR) + "/" + file;
        EXPECT_TRUE(r.savePng(path));
        EXPECT_GT(std::filesystem::file_size(path), 10000u);
        if (!probe) {
            ADD_FAILURE() << "nothing to probe in " << file;
            return {};
        }
        const engine::Vec3 at = probe->position() + offset;
        const engine::Vec2 p =
            engine::ui::CanvasMapping::compute({kW, kH}).canvasToScreen({at.x, at.y});
        return r.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static float distance(engine::ui::Color a, engine::ui::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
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
