/*
 * Builds a font file's path from a folder held in one process-wide string, which is looked up
 * afresh on each call.
 */
#include "engine/render/Fonts.h"

#include <cstdlib>

namespace engine::render {

namespace {
std::string& chosenDirectory() {
    static std::string dir;
    return dir;
}
}  // namespace

void setFontDirectory(std::string dir) {
    chosenDirectory() = std::move(dir);
}

std::string fontDirectory() {
    if (!chosenDirectory().empty()) return chosenDirectory();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("LEXITORN_FONT_DIR"); env && *env) return env;
    return kDefaultFontDirectory;
}

std::string fontPath(bool bold) {
    std::string dir = fontDirectory();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + (bold ? kBoldFontFile : kRegularFontFile);
}

}  // namespace engine::render
