/*
 * Fills leaderboard rows through labels looked up by name under "bg", and holds the rankText
 * helpers that fit text to its label. Names pass through clean() and then fitWidth(), which drops
 * characters from the end; points keep every digit and fitFontSize() shrinks the font instead.
 * Both ways rely on estimatedWidth(), which adds up table values and does not measure drawn text.
 */
#include "game/widgets/ContentFillerRank.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"
#include "game/state/Globals.h"
#include "game/widgets/listitemRankController.h"

namespace game {

namespace {

// A missing parent, child or label is skipped, so the rest of the row is still filled.
void setChildText(engine::Object* parent, std::string_view name, const std::string& text) {
    engine::Object* o = parent ? parent->findChild(name) : nullptr;
    auto* label = o ? o->getComponent<engine::ui::Text>() : nullptr;
    if (label) label->setText(text);
}

}  // namespace

int ContentFillerRank::GetItemCount() {
    return static_cast<int>(Globals.leaderboard.size());
}

int ContentFillerRank::GetItemType(int /*position*/) {
    return 0;
}

engine::Object* ContentFillerRank::GetListItem(int position, int /*itemType*/,
                                               engine::Object* obj) {
    if (!obj) obj = listItemTemplate.instantiate();
    if (!obj) return obj;
    const int count = GetItemCount();
    // Without entries the modulo below would divide by zero.
    if (count > 0) {
        // A position from outside the list's range still names an entry; never one past the end.
        const int index = ((position % count) + count) % count;
        // With 10 entries, position 12 gives index 2 and position -3 gives index 7.
        const RankInfo& e = Globals.leaderboard[static_cast<std::size_t>(index)];
        engine::Object* bg = obj->findChild("bg");
        setChildText(bg, "rank", std::to_string(e.rank));
        engine::Object* nameObj = bg ? bg->findChild("namex") : nullptr;
        if (auto* name = nameObj ? nameObj->getComponent<engine::ui::Text>() : nullptr)
            name->setText(rankText::fitLabel(*name, e.name));
        engine::Object* scoreObj = bg ? bg->findChild("score") : nullptr;
        if (auto* score = scoreObj ? scoreObj->getComponent<engine::ui::Text>() : nullptr) {
            score->setText(std::to_string(e.score));
            // Has to follow setText(), since it measures the label's current text. It also sets
            // the size again for short numbers, so a reused row that held a long one returns to
            // the design size.
            rankText::fitFontSize(*score, kRowPointsFontSize);
        }
    }
    if (auto* row = obj->getComponentInChildren<listitemRankController>(true)) row->drawMedals();
    return obj;
}

namespace rankText {

namespace {

// Advance widths of DejaVu Sans and DejaVu Sans Bold for the characters 32 to 126, in
// thousandths of the font size.
constexpr std::array<short, 95> kRegular = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
// Indexed like kRegular by character code minus 32: "A" (65) is entry 33, 774 here and 684 there.
constexpr std::array<short, 95> kBold = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};
// Characters outside ASCII: accented letters are about as wide as "W" at most; wider
// scripts (and the boxes drawn for glyphs the font lacks) about one em.
constexpr int kTwoByteWidth = 1000;
constexpr int kWideWidth = 1100;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr int kEllipsisWidth = 1000;
// Rasterised text runs a little wider than the advances add up to (hinting, rounding).
constexpr float kSafety = 1.04f;

// Expects exactly one character and at least one byte, as it reads ch[0]. Outside ASCII only the
// number of bytes decides the width.
int advanceOf(std::string_view ch, bool bold) {
    const auto c = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return c >= 32 && c < 127 ? (bold ? kBold : kRegular)[c - 32] : 1000;
    return ch.size() == 2 ? kTwoByteWidth : kWideWidth;
}

}  // namespace

// Steps by whole characters, so the later bytes of a valid multi-byte character are not taken for
// invalid ones.
std::string clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = engine::ui::utf8::charLength(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        if (n == 1 && c >= 0x80) {
            out += '?';  // a byte that starts no valid character
        } else if (n == 1 && (c < 0x20 || c == 0x7F)) {
            // Other control characters vanish without a space: a tab between "A" and "B" gives "A
            // B", a byte 0x01 there gives "AB".
            if (c == '\t' || c == '\n' || c == '\r') out += ' ';
        } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // C1 control characters U+0080 to U+009F: dropped.
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

float estimatedWidth(std::string_view text, int fontSize, bool bold) {
    long sum = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = engine::ui::utf8::charLength(text, i);
        sum += advanceOf(text.substr(i, n), bold);
        i += n;
    }
    // For "AB" in regular type at size 50, 684 + 686 = 1370 thousandths make 68.5 units, and 71.24
    // with the margin.
    return static_cast<float>(sum) * static_cast<float>(fontSize) / 1000.0f * kSafety;
}

std::string fitWidth(std::string_view text, float width, int fontSize, bool bold) {
    if (estimatedWidth(text, fontSize, bold) <= width) return std::string(text);
    const float unit = static_cast<float>(fontSize) / 1000.0f * kSafety;
    // The ellipsis is counted first, so the characters kept leave room for it. At size 50 it takes
    // 52 units; of a regular "AAA" in a width of 100, one "A" (about 35.6) still fits and a second
    // does not, giving "A" and the ellipsis.
    float used = kEllipsisWidth * unit;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t n = engine::ui::utf8::charLength(text, end);
        const float w = static_cast<float>(advanceOf(text.substr(end, n), bold)) * unit;
        // When not even the first character fits, end stays 0 and the result is the ellipsis
        // alone.
        if (used + w > width) break;
        used += w;
        end += n;
    }
    // No trailing space before the ellipsis.
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end)) + std::string(kEllipsis);
}

std::string fitLabel(const engine::ui::Text& label, std::string_view text) {
    const float width = engine::ui::rectTransformOf(label.object()).width();
    // Cleaning comes before measuring, so dropped characters use up no width.
    return fitWidth(clean(text), width, label.fontSize(),
                    label.fontStyle() == engine::ui::FontStyle::Bold);
}

void fitFontSize(engine::ui::Text& label, int designSize) {
    const bool bold = label.fontStyle() == engine::ui::FontStyle::Bold;
    const float width = engine::ui::rectTransformOf(label.object()).width();
    // Measured at designSize and not at the label's present size, so repeated calls do not shrink
    // the text further.
    const float needed = estimatedWidth(label.text(), designSize, bold);
    int size = designSize;
    // The estimate grows in proportion to the font size, so one division finds the size: 56 with
    // 280 units needed in a width of 200 gives 40. The cast drops any fraction, rounding towards
    // the smaller size.
    if (needed > width && needed > 0)
        size = static_cast<int>(static_cast<float>(designSize) * width / needed);
    label.setFontSize(size);
}

}  // namespace rankText

}  // namespace game
