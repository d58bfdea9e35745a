#pragma once
// Points of a board letter. The game shows and adds up the score with the same table the
// server scores submitted words with, so both always agree.
namespace protocol {

// Points of one letter (either case); 1 for anything outside A to Z.
constexpr int letterPoints(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
        case 'D':
        case 'L':
            return 2;
        case 'M':
        case 'W':
        case 'F':
        case 'C':
        case 'U':
        case 'G':
        case 'Y':
        case 'P':
            return 3;
        case 'B':
        case 'V':
        case 'K':
            return 4;
        case 'J':
        case 'X':
        case 'Q':
        case 'Z':
            return 5;
        default:
            return 1;
    }
}

}  // namespace protocol
