/*
 * Turns a map of entries into one text and back. After a fixed header each entry is a type letter
 * and two length-prefixed fields, key then value, so colons, dots and newlines in them need no
 * escaping. decode() walks this layout with one cursor that readField() advances, and a single
 * malformed entry rejects the whole text.
 */
#include "engine/storage/web/StoreText.h"

#include <charconv>

namespace engine {

namespace {

constexpr std::string_view kMagic = "LXKV1\n";

void appendField(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Reads "<length>:<text>" at `at`; false when the text there is not one.
bool readField(std::string_view text, std::size_t& at, std::string& out) {
    std::size_t length = 0;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, length);
    if (ec != std::errc{} || end == first || end == last || *end != ':') return false;
    const std::size_t start = static_cast<std::size_t>(end - text.data()) + 1;
    // Compared by subtraction because start + length could overflow. With "3:ab" as the text,
    // start is 2 and only 2 bytes remain, so it is refused.
    if (length > text.size() - start) return false;
    out.assign(text.substr(start, length));
    at = start + length;
    return true;
}

}  // namespace

std::string StoreText::encode(const Entries& entries) {
    std::string out(kMagic);
    for (const auto& [key, value] : entries) {
        const auto* i = std::get_if<std::int32_t>(&value);
        // The key "hp" holding the integer 7 becomes "i2:hp1:7".
        out += i ? 'i' : 's';
        appendField(out, key);
        appendField(out, i ? std::to_string(*i) : std::get<std::string>(value));
    }
    out += '.';  // the end: an item cut short is told from a whole one
    return out;
}

std::optional<StoreText::Entries> StoreText::decode(std::string_view text) {
    if (text.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    Entries entries;
    std::size_t at = kMagic.size();
    while (at < text.size() && text[at] != '.') {
        const char type = text[at++];
        std::string key, value;
        if ((type != 'i' && type != 's') || !readField(text, at, key) ||
            !readField(text, at, value))
            return std::nullopt;
        if (type == 's') {
            entries.insert_or_assign(std::move(key), Value(std::move(value)));
            continue;
        }
        std::int32_t number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole field must be a number that fits 32 bits: "12x" stops early and "2147483648"
        // is out of range.
        if (ec != std::errc{} || end != value.data() + value.size() || value.empty())
            return std::nullopt;
        entries.insert_or_assign(std::move(key), Value(number));
    }
    // Without the dot, at equals the size and fails here; so does text after the dot.
    if (at + 1 != text.size()) return std::nullopt;
    return entries;
}

}  // namespace engine
