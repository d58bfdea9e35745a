/*
 * Turns a text request into placed lines: the text becomes runs with one font face each, tokenize
 * cuts the runs into words, spaces and breaks, and these fill lines greedily up to the wrap width.
 * A second pass finds each line's font metrics and the block's size, and a third sets alignment
 * and tops and joins neighbouring segments. Widths and metrics come from the caller's FontMetrics.
 * An early return leaves the size zero and the lines empty, though runs and faces may already be
 * filled.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Utf8.h"

namespace engine::render {

namespace {

// `run` indexes both TextLayout::runs and TextLayout::faces, which are filled in step.
struct Part {
    int run;
    std::string text;
};

// A layout item: a word (parts of one or more runs with no space between), spaces, or a
// line break.
struct Item {
    enum Kind { Word, Space, Break } kind;
    std::vector<Part> parts;
};

struct Line {
    std::vector<LaidSegment> segs;
    int width = 0;
    // Looks at the last segment alone; that is enough to strip spaces, as add receives either a
    // stretch of spaces or a piece of a word.
    bool endsWithSpace() const {
        return !segs.empty() && segs.back().text.find_first_not_of(' ') == std::string::npos;
    }
};

// Splits at whitespace, not at run borders: "ab" followed by a bold "cd" is one word of two parts,
// so wrapping does not part them while they fit on a line. A tab counts as one space, and '\r' is
// dropped, so "\r\n" gives one break.
std::vector<Item> tokenize(const std::vector<ui::TextRun>& runs) {
    std::vector<Item> items;
    auto wordOpen = [&] { return !items.empty() && items.back().kind == Item::Word; };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                items.push_back({Item::Break, {}});
                ++i;
            } else if (t[i] == ' ' || t[i] == '\t') {
                std::size_t j = i;
                while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
                items.push_back({Item::Space, {{static_cast<int>(r), std::string(j - i, ' ')}}});
                i = j;
            } else if (t[i] == '\r') {
                ++i;
            } else {
                std::size_t j = i;
                while (j < t.size() && t[j] != '\n' && t[j] != ' ' && t[j] != '\t' && t[j] != '\r')
                    ++j;
                Part p{static_cast<int>(r), t.substr(i, j - i)};
                if (wordOpen())
                    items.back().parts.push_back(std::move(p));
                else
                    items.push_back({Item::Word, {std::move(p)}});
                i = j;
            }
        }
    }
    return items;
}

}  // namespace

TextLayout layoutText(const TextRequest& req, FontMetrics& fonts) {
    TextLayout out;
    if (req.text.empty()) return out;
    ui::TextRun base;
    base.color = req.color;
    base.bold = req.bold;
    // At least 1, because the run sizes are later scaled by fontSize / base.size.
    base.size = std::max(1, static_cast<int>(std::lround(req.fontSize)));
    if (req.richText) {
        out.runs = ui::parseRichText(req.text, base);
    } else {
        base.text = req.text;
        out.runs.push_back(base);
    }
    auto clampPixels = [](long px) { return static_cast<int>(std::clamp(px, 1L, 1024L)); };
    // The last factor undoes the rounding of base.size: for fontSize 20.4 at scale 2, 20 * 2 *
    // 1.02 gives 41 pixels, the same as baseFace, where 40 would come out without it.
    for (const ui::TextRun& r : out.runs)
        out.faces.push_back(
            {r.bold, r.italic,
             clampPixels(std::lround(r.size * req.rasterScale * (req.fontSize / base.size)))});
    const FontFace baseFace{req.bold, false,
                            clampPixels(std::lround(req.fontSize * req.rasterScale))};
    const std::optional<LineMetrics> baseMetrics = fonts.metrics(baseFace);
    if (!baseMetrics) return out;
    auto faceOf = [&](int run) -> const FontFace& {
        return out.faces[static_cast<std::size_t>(run)];
    };
    auto measure = [&](int run, const std::string& s) {
        return s.empty() ? 0 : fonts.width(faceOf(run), s);
    };

    // Lines.
    std::vector<Line> lines(1);
    bool afterWrap = false;
    // A segment starts where the line ends so far. The width is measured first because the text is
    // then moved away.
    auto add = [&](int run, std::string text) {
        Line& l = lines.back();
        const int w = measure(run, text);
        l.segs.push_back({run, std::move(text), l.width, w});
        l.width += w;
    };
    // A wrap drops the spaces before it, so that they do not shift the aligned line; an explicit
    // break keeps them.
    auto newLine = [&](bool wrapped) {
        if (wrapped)
            while (lines.back().endsWithSpace()) {
                lines.back().width -= lines.back().segs.back().w;
                lines.back().segs.pop_back();
            }
        lines.emplace_back();
        afterWrap = wrapped;
    };
    for (const Item& item : tokenize(out.runs)) {
        if (item.kind == Item::Break) {
            newLine(false);
        } else if (item.kind == Item::Space) {
            // Spaces right after a wrap are dropped, while those after '\n' or at the start of the
            // text stay as an indent.
            if (lines.back().segs.empty() && afterWrap) continue;
            add(item.parts[0].run, item.parts[0].text);
        } else {
            int w = 0;
            for (const Part& p : item.parts) w += measure(p.run, p.text);
            const int wrap = req.wrapWidth;
            // With wrap 100, a line at 70 and a word of 40, the word moves down; reaching exactly
            // 100 still fits. An empty line is not wrapped, which would leave a blank one.
            if (wrap > 0 && !lines.back().segs.empty() && lines.back().width + w > wrap)
                newLine(true);
            if (wrap > 0 && w > wrap) {
                // A word longer than a line breaks between characters.
                for (const Part& p : item.parts) {
                    std::string piece;
                    int pieceW = 0;
                    for (std::size_t i = 0; i < p.text.size();) {
                        const std::size_t n = ui::utf8::charLength(p.text, i);
                        const std::string ch = p.text.substr(i, n);
                        const int cw = measure(p.run, ch);
                        // The first character on a line is taken even when wider than the wrap
                        // width; otherwise the loop would add blank lines without end.
                        const bool lineEmpty = piece.empty() && lines.back().segs.empty();
                        // With wrap 50 and characters 20 wide, "abcde" becomes "ab", "cd", "e".
                        // The rest stays on the open line, where the following text continues.
                        if (!lineEmpty && lines.back().width + pieceW + cw > wrap) {
                            if (!piece.empty()) add(p.run, piece);
                            newLine(true);
                            piece.clear();
                            pieceW = 0;
                        }
                        piece += ch;
                        pieceW += cw;
                        i += n;
                    }
                    if (!piece.empty()) add(p.run, piece);
                }
            } else {
                for (const Part& p : item.parts) add(p.run, p.text);
            }
        }
    }

    // Metrics: each line takes its tallest font; an empty line the base font's.
    std::vector<LineMetrics> metrics;
    int width = 0, height = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineMetrics m = *baseMetrics;
        // Starting from zero lets a line in a small font be lower than the base font's. Fonts
        // without metrics add nothing.
        if (!lines[i].segs.empty()) m = {0, 0, 0};
        for (const LaidSegment& s : lines[i].segs) {
            const std::optional<LineMetrics> f = fonts.metrics(faceOf(s.run));
            if (!f) continue;
            m.ascent = std::max(m.ascent, f->ascent);
            m.descent = std::min(m.descent, f->descent);
            m.skip = std::max(m.skip, f->skip);
        }
        metrics.push_back(m);
        width = std::max(width, lines[i].width);
        const int fontHeight = m.ascent - m.descent;
        height += (i + 1 < lines.size())
                      ? std::max(1, static_cast<int>(std::lround(m.skip * req.lineSpacing)))
                      : fontHeight;
    }
    // A text of line breaks alone ends here, as its width is 0.
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;

    int top = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const LineMetrics& m = metrics[i];
        LaidLine laid;
        // In a block of 200 a line of 120 starts at 0, 40 or 80 for left, centre or right; a value
        // other than 0 and 2 centres.
        laid.x = req.align == 0 ? 0 : req.align == 2 ? width - l.width : (width - l.width) / 2;
        laid.top = top;
        laid.ascent = m.ascent;
        // Neighbouring pieces of one run are drawn in one go (fewer, longer glyph runs).
        for (const LaidSegment& s : l.segs) {
            // Segments touch each other, so adding the widths keeps the joined one's extent right.
            if (!laid.segments.empty() && laid.segments.back().run == s.run) {
                laid.segments.back().text += s.text;
                laid.segments.back().w += s.w;
            } else {
                laid.segments.push_back(s);
            }
        }
        out.lines.push_back(std::move(laid));
        if (i + 1 == lines.size()) {
            out.endX = out.lines.back().x + l.width;
            out.endTop = top;
            out.endHeight = m.ascent - m.descent;
        } else {
            // Must match the advance used for the height above, or the last line would not end at
            // the block's bottom.
            top += std::max(1, static_cast<int>(std::lround(m.skip * req.lineSpacing)));
        }
    }
    return out;
}

}  // namespace engine::render
