// The PNG writer against SDL_image's reader: every pixel, alpha included, reads back exactly.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"

namespace {

// Reads a PNG back as 0xAARRGGBB rows; empty when it does not load.
std::vector<std::uint32_t> readBack(const std::string& path, int& w, int& h) {
    // Only a successful load sets w and h. The test starts them at 0, so a picture that does not
    // load fails the size checks as well as the pixel comparison.
    std::vector<std::uint32_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    // Converted to one known layout, so that each 32-bit value reads as 0xAARRGGBB whatever
    // channel order the loader picked.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return out;
    w = argb->w;
    h = argb->h;
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may exceed w * 4, so the step to row y is made on a byte
        // pointer before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        out.insert(out.end(), row, row + w);
    }
    SDL_FreeSurface(argb);
    return out;
}

// Noise (which does not compress, so the data spans several IDAT chunks) and a flat picture,
// both with rows padded beyond their width; a 1 x 1 picture.
TEST(PngWriter, PicturesReadBackExactly) {
    struct Case {
        int w, h, pad;
        bool noise;
    };
    for (const Case c : {Case{301, 257, 3, true}, Case{64, 9, 0, false}, Case{1, 1, 1, true}}) {
        // Seeded from the size, 301 * 31 + 257 = 9588 for the first case, so each run draws the
        // same noise.
        std::mt19937 rng(static_cast<unsigned>(c.w * 31 + c.h));
        const std::size_t stride = static_cast<std::size_t>(c.w + c.pad);
        // The padding keeps 0xDEADBEEF and is not copied to want, so a writer that took it for
        // picture data would fail the comparison.
        std::vector<std::uint32_t> pixels(stride * static_cast<std::size_t>(c.h), 0xDEADBEEF);
        std::vector<std::uint32_t> want;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const std::uint32_t p = c.noise ? static_cast<std::uint32_t>(rng()) : 0x802040A0u;
                pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = p;
                want.push_back(p);
            }
        const auto path = std::filesystem::path(LEXITORN_BINARY_DIR) /
                          ("png-writer-" + std::to_string(c.w) + ".png");
        std::string error;
        // The pitch is passed in bytes: 301 + 3 = 304 pixels a row make 1216 bytes.
        ASSERT_TRUE(
            engine::render::writePngArgb(path.string(), c.w, c.h, pixels.data(), stride * 4, error))
            << error;
        int w = 0, h = 0;
        const auto got = readBack(path.string(), w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(got, want) << c.w << " x " << c.h;
        std::filesystem::remove(path);
    }
}

TEST(PngWriter, RefusesWhatItCannotWrite) {
    const std::uint32_t pixel = 0xFF000000u;
    std::string error;
    // The directory does not exist, so the file cannot be created, and the reason has to come back
    // in error.
    EXPECT_FALSE(engine::render::writePngArgb("/nonexistent-dir/x.png", 1, 1, &pixel, 4, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    const auto path = std::filesystem::path(LEXITORN_BINARY_DIR) / "png-writer-none.png";
    EXPECT_FALSE(engine::render::writePngArgb(path.string(), 0, 1, &pixel, 4, error));
    // Two pixels take 8 bytes, so a pitch of 4 cannot hold the row.
    EXPECT_FALSE(engine::render::writePngArgb(path.string(), 2, 1, &pixel, 4, error));  // pitch
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
