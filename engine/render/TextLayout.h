#pragma once
// Text layout shared by every renderer: rich-text runs, wrapping at spaces (and inside words
// longer than a line), line alignment and line spacing, in pixels. The renderer's fonts are
// asked for widths and line metrics through FontMetrics; drawing the laid-out pieces is the
// renderer's own (SDL_ttf on the desktop, the canvas in the browser).
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/RichText.h"

namespace engine::render {

struct TextRequest {
    std::string text;
    bool richText = false;
    float fontSize = 48;    // canvas units
    float rasterScale = 1;  // pixels per canvas unit
    bool bold = false;
    ui::Color color;    // base colour (its alpha is applied by the caller)
    int align = 1;      // 0 left, 1 centre, 2 right: lines inside the block
    int wrapWidth = 0;  // pixels; 0: no wrapping
    float lineSpacing = 1;
};

// One font: face and size in pixels.
struct FontFace {
    bool bold = false, italic = false;
    int pixels = 48;
    bool operator==(const FontFace&) const = default;
};

struct LineMetrics {
    int ascent = 0, descent = 0, skip = 0;  // descent is zero or negative
};

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // The metrics of the font, or nullopt when it cannot be had (then its text takes no room).
    virtual std::optional<LineMetrics> metrics(const FontFace& face) = 0;
    // The advance width of `text` in the font, in pixels.
    virtual int width(const FontFace& face, const std::string& text) = 0;
};

// A stretch of one run on a line: consecutive pieces of a run are joined.
struct LaidSegment {
    int run = 0;
    std::string text;
    int x = 0;  // from the line's start
    int w = 0;
};

struct LaidLine {
    std::vector<LaidSegment> segments;
    int x = 0;       // where the line starts in the block (alignment)
    int top = 0;     // its top in the block
    int ascent = 0;  // of its tallest font: glyphs sit at top + ascent - their font's ascent
};

struct TextLayout {
    std::vector<ui::TextRun> runs;
    std::vector<FontFace> faces;  // the font of each run
    std::vector<LaidLine> lines;
    int width = 0, height = 0;  // zero for a text that shows nothing
    // Where the last line ends (for a caret), in block pixels.
    int endX = 0, endTop = 0, endHeight = 0;
};

TextLayout layoutText(const TextRequest& request, FontMetrics& fonts);

}  // namespace engine::render
