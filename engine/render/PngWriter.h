#pragma once
// Writes pictures as PNG files (8-bit RGBA, no interlacing), streamed row by row through zlib
// at its fastest level with the "Sub" filter on every row: screenshots are written several
// times faster than with the default settings, at a size within a few percent of them, and
// without a converted copy of the picture in memory.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::render {

// `pixels`: `height` rows of `width` 0xAARRGGBB words (straight alpha), each row starting
// `pitchBytes` after the one before. False with a one-line reason in `error` on failure (a
// partly written file is removed).
bool writePngArgb(const std::string& path, int width, int height, const std::uint32_t* pixels,
                  std::size_t pitchBytes, std::string& error);

}  // namespace engine::render
