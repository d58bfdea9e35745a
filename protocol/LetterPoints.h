#pragma once
// Points of a board letter. The game shows and adds up the score with the same table the
// server scores submitted words with, so both always agree.
namespace protocol {

// Points of one upper-case letter; 1 for anything else (board letters are upper case).
constexpr int letterPoints(char letter) {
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
