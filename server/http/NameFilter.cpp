#include "server/http/NameFilter.h"

#include <vector>

#include "engine/core/Log.h"

namespace server::http {
namespace detail {
std::string_view offensivePatternsText();
}  // namespace detail

namespace {

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// The letter a stand-in looks like ('1' reads as `one`), or 0 for none.
char lookAlike(char c, char one) {
    switch (c) {
        case '0':
            return 'o';
        case '1':
            return one;
        case '3':
            return 'e';
        case '4':
        case '@':
            return 'a';
        case '5':
        case '$':
            return 's';
        case '7':
            return 't';
        case '8':
            return 'b';
        case '!':
            return 'i';
        case '|':
            return 'l';
        default:
            return 0;
    }
}

// The tokens of a name, as written (letters and stand-ins; bytes of other scripts are
// letters too, so a token never ends inside a character).
std::vector<std::string> tokensOf(std::string_view name) {
    std::vector<std::string> tokens;
    std::string current;
    auto end = [&] {
        if (!current.empty()) tokens.push_back(std::move(current));
        current.clear();
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = isLower(c) || isUpper(c) || static_cast<unsigned char>(c) >= 0x80;
        if (!letter && lookAlike(c, 'i') == 0) {
            end();
            continue;
        }
        if (isUpper(c) && !current.empty() && isLower(current.back())) end();
        current += c;
    }
    end();
    // Runs of single letters, spelled out with separators, as one token more.
    std::vector<std::string> runs;
    std::string run;
    for (const auto& t : tokens) {
        if (t.size() == 1) {
            run += t;
            continue;
        }
        if (run.size() > 1) runs.push_back(run);
        run.clear();
    }
    if (run.size() > 1) runs.push_back(run);
    tokens.insert(tokens.end(), runs.begin(), runs.end());
    return tokens;
}

// The token in lower case with its stand-ins read as letters.
std::string folded(const std::string& token, char one) {
    std::string out;
    out.reserve(token.size());
    for (char c : token) {
        if (isUpper(c)) c = static_cast<char>(c - 'A' + 'a');
        if (const char letter = lookAlike(c, one); letter != 0) c = letter;
        out += c;
    }
    return out;
}

}  // namespace

NameFilter::NameFilter(const words::Dictionary& dictionary) : dictionary_(dictionary) {
    std::string error;
    patterns_ = words::WordPatterns::parse(detail::offensivePatternsText(), &error);
    if (!patterns_) engine::log::error("the offensive word patterns cannot be used: " + error);
}

bool NameFilter::blockedToken(const std::string& token) const {
    return dictionary_.isBlocked(token) || (patterns_ && patterns_->match(token));
}

bool NameFilter::blocks(std::string_view name) const {
    for (const auto& token : tokensOf(name))
        for (const char one : {'i', 'l'})
            if (blockedToken(folded(token, one))) return true;
    return false;
}

}  // namespace server::http
