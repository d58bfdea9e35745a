/*
 * Turns pattern text into a word filter. Parsing compiles each pattern alone to check it, keeps
 * its text, then compiles them all joined into one expression. Matching runs the joined
 * expression, then looks up the sorted exceptions, and only then recompiles single patterns in
 * file order to name the first that hits.
 */
#include "server/words/WordPatterns.h"

#include <regex.h>

#include <algorithm>

namespace server::words {

// Owns the joined expression; ready is set only once regcomp has succeeded, so regfree never sees
// a failed compile.
struct WordPatterns::Compiled {
    regex_t regex{};
    bool ready = false;
    ~Compiled() {
        if (ready) regfree(&regex);
    }
};

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// Compiles "^(pattern)$"; false with the reason in `error`.
bool compile(regex_t& out, const std::string& pattern, std::string* error) {
    // The parentheses make both anchors hold for every alternative: without them ^a|b$ would also
    // match a word that merely starts with a.
    const std::string whole = "^(" + pattern + ")$";
    const int rc = regcomp(&out, whole.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB);
    if (rc == 0) return true;
    if (error != nullptr) {
        char buf[256];
        regerror(rc, &out, buf, sizeof buf);
        *error = "pattern " + pattern + ": " + buf;
    }
    return false;
}

bool matches(const regex_t& regex, const std::string& word) {
    return regexec(&regex, word.c_str(), 0, nullptr, 0) == 0;
}

}  // namespace

// These are defaulted here, where Compiled is complete, because unique_ptr must be able to delete
// it.
WordPatterns::WordPatterns() = default;
WordPatterns::WordPatterns(WordPatterns&&) noexcept = default;
WordPatterns& WordPatterns::operator=(WordPatterns&&) noexcept = default;
WordPatterns::~WordPatterns() = default;

std::optional<WordPatterns> WordPatterns::parse(std::string_view text, std::string* error) {
    WordPatterns out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(pos, end - pos));
        // Steps over the newline; after a last line without one, this lands past the end and stops
        // the loop.
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '!') {
            // Exceptions are plain words, not patterns, and are lower-cased because match() looks
            // up the lower-cased word.
            out.exceptions_.push_back(lower(trimmed(line.substr(1))));
            continue;
        }
        regex_t one;
        // Compiling each pattern on its own lets the error name the faulty one.
        if (!compile(one, std::string(line), error)) return std::nullopt;
        regfree(&one);
        out.patterns_.emplace_back(line);
    }
    std::sort(out.exceptions_.begin(), out.exceptions_.end());
    if (!out.patterns_.empty()) {
        std::string joined;
        for (const std::string& p : out.patterns_) joined += (joined.empty() ? "" : "|") + p;
        out.all_ = std::make_unique<Compiled>();
        if (!compile(out.all_->regex, joined, error)) return std::nullopt;
        out.all_->ready = true;
    }
    return out;
}

std::optional<std::string> WordPatterns::match(std::string_view word) const {
    // With no patterns there is no joined expression, and nothing matches.
    if (!all_) return std::nullopt;
    const std::string w = lower(word);
    // One pass over the joined expression rules most words out; only a match looks for
    // the pattern that caught it.
    if (!matches(all_->regex, w)) return std::nullopt;
    // An exception clears the word of every pattern, not just one.
    if (std::binary_search(exceptions_.begin(), exceptions_.end(), w)) return std::nullopt;
    for (const std::string& p : patterns_) {
        regex_t one;
        if (!compile(one, p, nullptr)) continue;
        const bool hit = matches(one, w);
        regfree(&one);
        if (hit) return p;
    }
    return std::nullopt;
}

}  // namespace server::words
