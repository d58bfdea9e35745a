#pragma once
// Offscreen pictures for scene tests: the engine's current frame drawn into a PNG in the
// build folder, and the colour at a point of the scene for the test to probe.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"

namespace test {

// Draws the frame at `width` x `height` pixels into `file` and returns the colour at the
// centre of `probe` moved by `offset` canvas units (a failure when there is no probe).
inline engine::ui::Color snapshot(engine::Engine& eng, int width, int height, const char* file,
                                  const engine::Object* probe, engine::Vec3 offset = {}) {
    engine::render::OffscreenRenderer r(width, height);
    EXPECT_TRUE(r.ok());
    r.render(eng);
    const std::string path = std::string(LEXITORN_BINARY_DIR) + "/" + file;
    EXPECT_TRUE(r.savePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    if (!probe) {
        ADD_FAILURE() << "nothing to probe in " << file;
        return {};
    }
    const engine::Vec3 at = probe->position() + offset;
    const engine::Vec2 p =
        engine::ui::CanvasMapping::compute({static_cast<float>(width), static_cast<float>(height)})
            .canvasToScreen({at.x, at.y});
    return r.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// How far apart two colours are: the sum of the channel differences, alpha left out.
inline float colourDistance(engine::ui::Color a, engine::ui::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace test
