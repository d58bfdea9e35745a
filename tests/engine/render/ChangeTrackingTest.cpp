// Drawing only changed frames: a frame is skipped exactly when nothing visible changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderTestSupport.h"
#include "engine/headless/Driver.h"
#include "engine/render/sdl/SceneRenderer.h"
#include "engine/tween/Tween.h"

using namespace rendertest;

namespace {

// A software renderer on a surface, with the scene renderer on it.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::unique_ptr<engine::render::sdl::SceneRenderer> scene =
        renderer ? std::make_unique<engine::render::sdl::SceneRenderer>(renderer) : nullptr;
    ~Target() {
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

TEST(ChangeTracking, DrawsExactlyTheFramesInWhichSomethingVisibleChanged) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Object* box = image(canvas, "box", {0, 0}, {200, 200}, Color(1, 0, 0),
                        Sprite::roundedRect({200, 200}, 0.2f, Color(1, 1, 1)));
    Image* bar = image(canvas, "bar", {0, -300}, {400, 40}, Color(0, 1, 0))->getComponent<Image>();
    bar->setFillMethod(FillMethod::Horizontal);
    Text* text = label(canvas, "label", {0, 300}, {400, 100}, "HELLO", 40, Color(1, 1, 1));
    Object* plain = createObject("no graphic", canvas);
    d.step();
    Target t;
    ASSERT_TRUE(t.scene);
    auto& s = *t.scene;
    ASSERT_TRUE(s.renderIfChanged(d.engine(), kW, kH));  // the first frame
    EXPECT_TRUE(s.lastFrame().drawn);
    EXPECT_FALSE(s.renderIfChanged(d.engine(), kW, kH));
    EXPECT_FALSE(s.lastFrame().drawn);

    // Each change draws one frame; the frame after it is skipped again.
    const std::pair<std::string, std::function<void()>> changes[] = {
        {"move",
         [&] {
             rectTransformOf(*box).setAnchoredPosition({10, 0});
         }},
        {"scale",
         [&] {
             box->setLocalScale({1.5f, 1.5f, 1});
         }},
        {"turn",
         [&] {
             box->setLocalEulerAngles({0, 0, 30});
         }},
        {"fade", [&] { box->getComponent<Image>()->setColor(Color(1, 0, 0, 0.5f)); }},
        {"sprite", [&] { box->getComponent<Image>()->setSprite(Sprite::circle(200)); }},
        {"fill", [&] { bar->setFillAmount(0.5f); }},
        {"text", [&] { text->setText("WORLD"); }},
        {"new",
         [&] {
             image(canvas, "new", {100, 100}, {50, 50}, Color(0, 0, 1));
         }},
        {"hidden", [&] { box->setActive(false); }},
        {"removed", [&] { engine::destroy(&text->object()); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        d.step();
        EXPECT_TRUE(s.renderIfChanged(d.engine(), kW, kH)) << what;
        d.step();
        EXPECT_FALSE(s.renderIfChanged(d.engine(), kW, kH)) << what << ", frame after";
    }

    // A tween of an object with no graphic, and frames passing, change nothing visible.
    engine::tween::moveTo(plain, {50, 0, 0}, 0.5);
    for (int i = 0; i < 20; ++i) {
        d.step();
        EXPECT_FALSE(s.renderIfChanged(d.engine(), kW, kH)) << "frame " << i;
    }
    // A new output size, and lost pixels, draw again.
    EXPECT_TRUE(s.renderIfChanged(d.engine(), kW - 1, kH));
    EXPECT_FALSE(s.renderIfChanged(d.engine(), kW - 1, kH));
    s.invalidate();
    EXPECT_TRUE(s.renderIfChanged(d.engine(), kW - 1, kH));
    // A running tween of a graphic draws every frame it moves it.
    engine::tween::moveTo(&bar->object(), {0, 100, 0}, 0.3);
    int drawn = 0;
    for (int i = 0; i < 20; ++i) {
        d.step();
        drawn += s.renderIfChanged(d.engine(), kW - 1, kH) ? 1 : 0;
    }
    EXPECT_GE(drawn, 8);
    EXPECT_LE(drawn, 11);
}

}  // namespace
