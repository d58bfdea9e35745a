#pragma once
// A text label: UTF-8 text in a font size (canvas units, the em height), a colour and an
// alignment inside its rectangle. Long lines wrap at spaces when wrapping is on (the
// default); lines that do not fit the height are still drawn (overflow). With rich text on,
// the tags <b>…</b>, <i>…</i>, <color=#RRGGBB[AA] or a name>…</color> and <size=N>…</size>
// style parts of the text; malformed or unknown tags are shown as they are.
//
// Labels do not catch pointers by default (raycastTarget false), so a label on a button or
// a cell never stands in the way; turn it on for a label that is itself pressed.
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
  public:
    Text() : Graphic(false) { setColor(Color::hex(0x2B1646)); }

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    bool richText() const { return richText_; }
    void setRichText(bool on) { richText_ = on; }
    int fontSize() const { return fontSize_; }
    // At least 1.
    void setFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle s) { fontStyle_ = s; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    // Line height as a multiple of the font's own line height.
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s) { lineSpacing_ = s > 0 ? s : 1.0f; }

    // The text as shown: rich-text tags removed when rich text is on.
    std::string displayedText() const;

  private:
    std::string text_;
    bool richText_ = true;
    int fontSize_ = 48;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    FontStyle fontStyle_ = FontStyle::Normal;
    bool wrap_ = true;
    float lineSpacing_ = 1;
};

}  // namespace engine::ui
