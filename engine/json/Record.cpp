/*
 * Turns parsed values, paths and field values into the text and kinds that the templates in
 * Record.h work with. The reading side maps a nlohmann value to a Node::Kind, so one readValue
 * serves both document types, and builds the wording of a failed read from the path and the value
 * found. The writing side appends strings and numbers to the caller's string, which Writer fills
 * from front to back. Apart from the log line, the functions keep no state between calls.
 */
#include "engine/json/Record.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace engine::json::detail {

// The nlohmann parser reports 5 as unsigned and -5 as a signed integer, so readValue has to take
// both Int and Uint for an int field.
Node::Kind kindOf(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return Node::Kind::Bool;
        case nlohmann::json::value_t::number_integer:
            return Node::Kind::Int;
        case nlohmann::json::value_t::number_unsigned:
            return Node::Kind::Uint;
        case nlohmann::json::value_t::number_float:
            return Node::Kind::Double;
        case nlohmann::json::value_t::string:
            return Node::Kind::String;
        case nlohmann::json::value_t::array:
            return Node::Kind::Array;
        case nlohmann::json::value_t::object:
            return Node::Kind::Object;
        // JSON null ends here. The other unlisted kinds do not come from parseDocument, whose
        // builder refuses binary values.
        default:
            return Node::Kind::Null;
    }
}

// A number is quoted, so a range error shows the culprit: 3000000000 in an int field gives "got
// the number 3000000000". Other values are named by type only, which keeps text from the body out
// of the log.
std::string describeValue(const nlohmann::json& j) {
    return j.is_number() ? std::string("the number ") + j.dump() : std::string(j.type_name());
}

std::string describeValue(const Node& j) {
    // Only for completeness: a failed fast read is read again by the full parser, whose
    // wording is the one reported.
    static constexpr const char* kNames[] = {"null",   "boolean", "number", "number",
                                             "number", "string",  "array",  "object"};
    // The table is indexed by the enumerator's value, so its entries must stay in the order of
    // Node::Kind.
    return kNames[static_cast<int>(j.kind())];
}

// ---------------------------------------------------------------- paths and writing

std::string describePath(const PathNode* at) {
    if (at == nullptr) return "top level";
    std::vector<const PathNode*> chain;
    // Nodes link from the value up to the top, so they are collected first and then walked
    // backwards. They live in the stack frames of the running read, which is why the path is
    // rendered before those frames return.
    for (const PathNode* n = at; n != nullptr; n = n->parent) chain.push_back(n);
    std::string path = "field '";
    bool first = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const PathNode& n = **it;
        if (n.isIndex) {
            path += '[';
            path += std::to_string(n.index);
            path += ']';
        } else {
            // An index follows its key without a dot: key a, key b, index 2, key c gives a.b[2].c.
            if (!first) path += '.';
            path += n.key;
        }
        first = false;
    }
    path += '\'';
    return path;
}

void appendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
    out += '"';
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += kHex[c >> 4];
                        out += kHex[c & 0xf];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // A multi-byte UTF-8 sequence (RFC 3629): the lead byte fixes the length and the range
        // of the second byte, which rules out overlong forms, surrogates and code points above
        // U+10FFFF.
        int need = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c == 0xE0) {
            need = 2;
            low = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            need = 2;
        } else if (c == 0xED) {
            need = 2;
            high = 0x9F;
        } else if (c == 0xF0) {
            need = 3;
            low = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            need = 3;
        } else if (c == 0xF4) {
            need = 3;
            high = 0x8F;
        }
        std::size_t j = i + 1;
        int got = 0;
        while (got < need && j < n) {
            const auto d = static_cast<unsigned char>(text[j]);
            if (d < low || d > high) break;
            // Only the second byte has a narrowed range; later ones may be anything from 0x80 to
            // 0xBF.
            low = 0x80;
            high = 0xBF;
            ++j;
            ++got;
        }
        // need is still 0 for a byte that cannot lead a sequence, such as a stray 0x80, and got
        // falls short when the text ends early.
        if (need > 0 && got == need)
            out.append(text.substr(i, j - i));
        else
            out += kReplacement;  // one replacement for the broken sequence
        // Resumes at the first byte that did not fit, so E2 82 41 gives one U+FFFD and then the
        // letter A. As j is at least i + 1, the loop always advances.
        i = j;
    }
    out += '"';
}

namespace {

// to_chars ignores the locale and writes no terminating NUL, so the end comes from result.ptr. The
// longest int, -2147483648, takes 11 characters.
template <class T>
void appendChars(std::string& out, T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

void appendNumber(std::string& out, int value) {
    appendChars(out, value);
}

// JSON has no token for NaN or infinity. The null written instead reads back as nullopt into an
// optional field, but is a wrong type for a plain one.
void appendNumber(std::string& out, float value) {
    if (!std::isfinite(value))
        out += "null";
    else
        engine::appendShortest(out, value);
}

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value))
        out += "null";
    else
        engine::appendShortest(out, value);
}

// readRecord calls this at most once per body, after the full parser has settled the reason; a
// failed fast read logs nothing itself.
void logReadError(std::string_view error) {
    std::string line = "JSON read failed: ";
    line += error;
    engine::log::error(line);
}

}  // namespace engine::json::detail
