#pragma once
// Where the renderer finds its fonts: DejaVu Sans (labels) and DejaVu Sans Bold (letters and
// bold text), by path. The folder is, in order: the one set with setFontDirectory, the
// environment variable LEXITORN_FONT_DIR, /usr/share/fonts/truetype/dejavu.
#include <string>

namespace engine::render {

inline constexpr const char* kDefaultFontDirectory = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kRegularFontFile = "DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "DejaVuSans-Bold.ttf";

// An empty folder name restores the environment / default choice. Takes effect for fonts
// opened afterwards (a renderer opens them on first use).
void setFontDirectory(std::string dir);
std::string fontDirectory();
std::string fontPath(bool bold);

}  // namespace engine::render
