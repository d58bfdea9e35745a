#pragma once
// Rewriting a text over time, for the text tween.
//
// Texts are UTF-8; a character is one code point (a byte that starts no valid sequence
// counts as one character), so a text is never cut inside a character. With rich text, a
// markup tag such as <b>, </b>, <color=#ff0000> or <size=40> is an indivisible piece of no
// width: it is never cut, never scrambled and not counted as a character.
//
// At progress p (0 to 1) the shown text is the new text with all its tags in place and its
// first n characters revealed, n = floor(p * L):
// - without scrambling, L is the longer of the two character counts, the new text's other
//   characters are left out and the old text follows from its character n on (so the old
//   text is overwritten from the left, and a longer old text shrinks away at the end);
// - with scrambling, L is the new text's character count and every unrevealed character is
//   shown as a random one from the scramble set (spaces and other white space stay as they
//   are), redrawn at every step.
// At p = 1 the text is exactly the new text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::tween {

enum class Scramble {
    None,
    All,        // A-Z, a-z and 0-9
    Uppercase,  // A-Z
    Lowercase,  // a-z
    Numerals,   // 0-9
};

// One piece of a text: a character or (with rich text) a whole tag.
struct TextPiece {
    std::size_t begin = 0, length = 0;  // bytes of the text
    bool tag = false;
};

// Splits `text` into characters and, when `richText`, tags.
std::vector<TextPiece> splitText(std::string_view text, bool richText);

class TextMorph {
  public:
    TextMorph() = default;
    TextMorph(std::string from, std::string to, bool richText, Scramble scramble,
              std::uint32_t seed);

    // The text shown at progress p; draws new random characters on each call when scrambling.
    std::string at(double p);
    const std::string& target() const { return to_; }

  private:
    char randomChar();

    std::string from_, to_;
    std::vector<TextPiece> fromPieces_, toPieces_;
    std::size_t fromChars_ = 0, toChars_ = 0;
    Scramble scramble_ = Scramble::None;
    std::uint32_t rng_ = 1;
};

}  // namespace engine::tween
