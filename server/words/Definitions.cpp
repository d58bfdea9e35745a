#include "server/words/Definitions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <unordered_set>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "engine/core/Log.h"

namespace server::words {
namespace detail {
std::string_view builtinGlossaryText();
}  // namespace detail
namespace {

constexpr std::array<const char*, 4> kFileSuffix = {"noun", "verb", "adj", "adv"};

// WordNet's detachment rules: an ending and what replaces it to give the base form.
struct Rule {
    std::string_view ending;
    std::string_view base;
};
constexpr Rule kNounRules[] = {{"s", ""},      {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
                               {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
constexpr Rule kVerbRules[] = {{"s", ""},   {"ies", "y"}, {"es", "e"},  {"es", ""},
                               {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
// Beyond WordNet's own: -ier and -iest after a y (SWEATIER, NERDIEST), which its exception
// lists hold only for some adjectives.
constexpr Rule kAdjectiveRules[] = {{"er", ""},   {"est", ""},  {"er", "e"},
                                    {"est", "e"}, {"ier", "y"}, {"iest", "y"}};
// Latin plurals (ILEA: ileum, NODI: nodus, VITAE: vita), tried only for a word of four letters
// or more that is not a noun itself, so TAXI stays a taxi and NAE is not a plural of Na.
constexpr Rule kLatinNounRules[] = {{"a", "um"}, {"i", "us"}, {"ae", "a"}};

std::pair<const Rule*, const Rule*> rulesOf(PartOfSpeech part) {
    switch (part) {
        case PartOfSpeech::Noun:
            return {std::begin(kNounRules), std::end(kNounRules)};
        case PartOfSpeech::Verb:
            return {std::begin(kVerbRules), std::end(kVerbRules)};
        case PartOfSpeech::Adjective:
            return {std::begin(kAdjectiveRules), std::end(kAdjectiveRules)};
        default:
            break;
    }
    return {nullptr, nullptr};
}

constexpr std::uint32_t bit(PartOfSpeech part) {
    return 1u << static_cast<unsigned>(part);
}

bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// The base forms an inflected word may come from, each with the parts of speech its ending
// allows (BOXES: box, a noun or a verb; SLEDDED: sled, a verb; SWEATIER: sweaty, an
// adjective), for a dictionary that holds base forms only. A word ending in -ss is no plural
// (TASS is not a plural of tas).
std::vector<std::pair<std::string, std::uint32_t>> derivedBases(const std::string& lower) {
    std::vector<std::pair<std::string, std::uint32_t>> out;
    const auto add = [&](std::string base, std::uint32_t parts) {
        for (auto& [b, p] : out)
            if (b == base) {
                p |= parts;
                return;
            }
        out.emplace_back(std::move(base), parts);
    };
    for (const auto part : {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective}) {
        const auto [first, last] = rulesOf(part);
        const std::uint32_t parts =
            part == PartOfSpeech::Noun ? bit(part) | bit(PartOfSpeech::Pronoun) : bit(part);
        for (const Rule* r = first; r != last; ++r)
            if (lower.size() > r->ending.size() + 1 && lower.ends_with(r->ending) &&
                !(r->ending == "s" && lower.ends_with("ss")))
                add(lower.substr(0, lower.size() - r->ending.size()) + std::string(r->base), parts);
    }
    // A doubled last consonant before -ed or -ing (SLEDDED, GAFFING): the verb ends once.
    for (const std::string_view ending : {"ed", "ing"}) {
        if (lower.size() < ending.size() + 3 || !lower.ends_with(ending)) continue;
        const std::size_t n = lower.size() - ending.size();
        if (lower[n - 1] == lower[n - 2] && !isVowel(lower[n - 1]))
            add(lower.substr(0, n - 1), bit(PartOfSpeech::Verb));
    }
    return out;
}

// The word a gloss only refers to ("See Chicory.", "Same as Achene.", "same as arty"), lower
// case; nothing for a gloss that says more.
std::optional<std::string> referenceTarget(std::string_view gloss) {
    for (const std::string_view lead : {"See ", "Same as ", "same as "}) {
        if (!gloss.starts_with(lead)) continue;
        std::string_view rest = gloss.substr(lead.size());
        if (rest.ends_with('.')) rest.remove_suffix(1);
        if (rest.empty() || rest.size() > Definitions::kMaxWordLength) return std::nullopt;
        std::string out;
        for (const char c : rest) {
            if (c >= 'A' && c <= 'Z')
                out.push_back(static_cast<char>(c | 0x20));
            else if (c >= 'a' && c <= 'z')
                out.push_back(c);
            else
                return std::nullopt;
        }
        return out;
    }
    return std::nullopt;
}

std::string lowerCase(std::string_view word) {
    std::string out(word);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? (c | 0x20) : c);
    return out;
}

bool plainLetters(std::string_view w) {
    return !w.empty() &&
           std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A file's bytes, or a buffer, mapped outside the heap: the dictionaries are read once, in a
// thread whose heap would otherwise keep tens of MiB of freed pages for good.
class Mapped {
  public:
    Mapped() = default;
    ~Mapped() {
        if (data_ != nullptr) munmap(data_, size_);
    }
    Mapped(Mapped&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)) {}
    Mapped& operator=(Mapped&&) = delete;

    // The whole file, read-only; nothing when it cannot be opened or read.
    static std::optional<Mapped> file(const std::filesystem::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        struct stat st {};
        std::optional<Mapped> out;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            out.emplace();
            out->size_ = static_cast<std::size_t>(st.st_size);
            if (out->size_ > 0) {
                void* p = mmap(nullptr, out->size_, PROT_READ, MAP_PRIVATE, fd, 0);
                if (p == MAP_FAILED)
                    out.reset();
                else
                    out->data_ = static_cast<char*>(p);
            }
        }
        ::close(fd);
        return out;
    }
    // Writable zeroed memory of `size` bytes.
    static std::optional<Mapped> buffer(std::size_t size) {
        Mapped out;
        out.size_ = size;
        if (size == 0) return out;
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return std::nullopt;
        out.data_ = static_cast<char*>(p);
        return out;
    }

    char* data() { return data_; }
    std::size_t size() const { return size_; }
    void shrink(std::size_t size) { size_ = std::min(size, size_); }
    std::string_view view() const {
        return data_ == nullptr ? std::string_view{} : std::string_view(data_, size_);
    }
    operator std::string_view() const { return view(); }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

std::optional<Mapped> readFile(const std::filesystem::path& path) {
    return Mapped::file(path);
}

// Splits `line` at single spaces (WordNet's separator), ignoring empty pieces.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

template <class Int>
std::optional<Int> number(std::string_view text, int base = 10) {
    Int value{};
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Calls f(line) for each line of `text` that is not part of the licence header (which
// begins with spaces).
template <class F>
void forEachLine(std::string_view text, F&& f) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() != ' ') f(line);
        at = end + 1;
    }
}

// The definition part of a data line's gloss: before the first quoted example, trimmed, and
// cut at a word boundary when long.
std::string shortGloss(std::string_view gloss) {
    if (const auto example = gloss.find("; \""); example != std::string_view::npos)
        gloss = gloss.substr(0, example);
    if (const auto quote = gloss.find('"'); quote == 0) gloss = {};
    while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == ';')) gloss.remove_suffix(1);
    while (!gloss.empty() && gloss.front() == ' ') gloss.remove_prefix(1);
    if (gloss.size() <= Definitions::kMaxGlossLength) return std::string(gloss);
    std::string_view cut = gloss.substr(0, Definitions::kMaxGlossLength - 3);
    if (const auto space = cut.rfind(' '); space != std::string_view::npos && space > 40)
        cut = cut.substr(0, space);
    while (!cut.empty() && (cut.back() == ',' || cut.back() == ';' || cut.back() == ' '))
        cut.remove_suffix(1);
    return std::string(cut) + "...";
}

// True when a lower-cased word of `gloss` is refused.
bool holdsRefusedWord(std::string_view gloss,
                      const std::function<bool(std::string_view)>& refused) {
    std::string word;
    for (std::size_t i = 0; i <= gloss.size(); ++i) {
        const char c = i < gloss.size() ? gloss[i] : ' ';
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word.push_back(static_cast<char>(c | 0x20));
        } else if (!word.empty()) {
            if (refused(word)) return true;
            word.clear();
        }
    }
    return false;
}

// --- the second source: dictd files -----------------------------------------------------

// dictd's base-64 numbers (offsets and lengths in the index).
std::optional<std::uint64_t> base64Number(std::string_view text) {
    static constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        const auto d = kDigits.find(c);
        if (d == std::string_view::npos) return std::nullopt;
        v = v * 64 + d;
    }
    return v;
}

// The whole of a gzip (dictzip) file, decompressed (its size read from the gzip trailer).
std::optional<Mapped> readGzip(const std::filesystem::path& path) {
    const auto packed = Mapped::file(path);
    if (!packed || packed->size() < 18) return std::nullopt;
    const auto* tail =
        reinterpret_cast<const unsigned char*>(packed->view().data() + packed->size() - 4);
    const std::size_t size =
        tail[0] | (tail[1] << 8) | (tail[2] << 16) | (static_cast<std::size_t>(tail[3]) << 24);
    auto out = Mapped::buffer(size + 1);
    gzFile in = gzopen(path.c_str(), "rb");
    if (!out || in == nullptr) {
        if (in != nullptr) gzclose(in);
        return std::nullopt;
    }
    std::size_t done = 0;
    int n = 0;
    while (done < out->size() &&
           (n = gzread(in, out->data() + done,
                       static_cast<unsigned>(std::min<std::size_t>(out->size() - done, 1 << 20)))) >
               0)
        done += static_cast<std::size_t>(n);
    gzclose(in);
    // A read error, or more bytes than the trailer said: not the file we can read.
    if (n < 0 || done != size) return std::nullopt;
    out->shrink(done);
    return out;
}

// Removes balanced (...) and [...] groups, keeps what {...} holds, folds white space.
std::string plainText(std::string_view text) {
    std::string out;
    int depth = 0;
    for (char c : text) {
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else if (depth == 0 && c != '{' && c != '}') {
            if (c == '\n' || c == '\t') c = ' ';
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The part of speech an entry's head names ("n.", "v. t.", "a.", "possessive pron.") and the
// words naming it; nullopt for none or for a proper name.
std::optional<std::pair<PartOfSpeech, std::string>> headPart(std::string_view head) {
    // What follows the headword's "\\Word\\" and its pronunciation.
    std::string rest = plainText(head);
    if (const auto slash = rest.rfind('\\'); slash != std::string::npos) rest.erase(0, slash + 1);
    std::size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == ',')) ++i;
    const std::string_view p = std::string_view(rest).substr(i);
    struct Name {
        std::string_view prefix;
        std::optional<PartOfSpeech> part;  // nullopt: not a part of speech we define
    };
    static constexpr Name kNames[] = {
        {"prop.", std::nullopt},
        {"pr. n.", std::nullopt},
        {"n.", PartOfSpeech::Noun},
        {"v.", PartOfSpeech::Verb},
        {"imp.", PartOfSpeech::Verb},
        {"p. p.", PartOfSpeech::Verb},
        {"3d pers.", PartOfSpeech::Verb},
        {"1st & 3d pers.", PartOfSpeech::Verb},
        {"imperative", PartOfSpeech::Verb},
        {"p. pr.", PartOfSpeech::Verb},
        {"phrase", PartOfSpeech::Other},
        {"2d pers.", PartOfSpeech::Verb},
        {"adv.", PartOfSpeech::Adverb},
        {"a.", PartOfSpeech::Adjective},
        {"adj.", PartOfSpeech::Adjective},
        {"p. a.", PartOfSpeech::Adjective},
        {"pron.", PartOfSpeech::Pronoun},
        {"possessive pron.", PartOfSpeech::Pronoun},
        {"pers. pron.", PartOfSpeech::Pronoun},
        {"prep.", PartOfSpeech::Preposition},
        {"conj.", PartOfSpeech::Conjunction},
        {"interj.", PartOfSpeech::Interjection},
        {"definite article", PartOfSpeech::Other},
        {"indefinite article", PartOfSpeech::Other},
        {"an indefinite article", PartOfSpeech::Other},
    };
    for (const auto& n : kNames) {
        if (!p.starts_with(n.prefix)) continue;
        if (!n.part) return std::nullopt;
        std::string_view named = p.substr(0, p.find_first_of(";[", 0));
        while (!named.empty() && (named.back() == ' ' || named.back() == ','))
            named.remove_suffix(1);
        return std::pair{*n.part, std::string(named)};
    }
    return std::nullopt;
}

// A headword or listed form as the game spells it: letters only, lower case ("Co-ed" -> "coed",
// "'Neath" -> "neath", "De\"va" -> "deva", "Wist(e)" -> "wist"); empty for a prefix or suffix
// ("Meg-", "-ria"), a phrase ("log in") or anything holding other characters.
std::string foldedHeadword(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
    if (text.empty() || text.front() == '-' || text.back() == '-') return {};
    std::string out;
    int depth = 0;
    for (const char c : text) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) return {};
        } else if (depth > 0) {
            continue;
        } else if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c | 0x20));
        } else if (c >= 'a' && c <= 'z') {
            out.push_back(c);
        } else if (c != '-' && c != '\'' && c != '"' && c != '*' && c != '`') {
            return {};
        }
    }
    return out.size() <= Definitions::kMaxWordLength ? out : std::string{};
}

// The headwords an entry opens with, folded: "Rath \Rath\, Rathe \Rathe\ (...), a." gives rath
// and rathe, "Dev \Dev\, or Deva \De"va\" dev and deva. Nothing when one of them is a prefix or
// suffix (the entry defines a word part, not a word).
std::vector<std::string> headwords(std::string_view block) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < block.size()) {
        const auto open = block.find('\\', at);
        const auto close = open == std::string_view::npos ? open : block.find('\\', open + 1);
        if (close == std::string_view::npos || open - at > 40) break;
        std::string_view name = block.substr(at, open - at);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\n'))
            name.remove_prefix(1);
        if (name.starts_with("or ")) name.remove_prefix(3);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty() && (name.front() == '-' || name.back() == '-')) return {};
        std::string folded = foldedHeadword(name);
        if (folded.empty()) break;
        out.push_back(std::move(folded));
        // Past the pronunciation to a ", " that brings the next headword.
        at = close + 1;
        while (at < block.size() && block[at] == ' ') ++at;
        if (at < block.size() && block[at] == '(') {
            int depth = 0;
            for (; at < block.size(); ++at) {
                if (block[at] == '(') ++depth;
                if (block[at] == ')' && --depth == 0) break;
            }
            ++at;
        }
        if (at >= block.size() || block[at] != ',') break;
        ++at;
    }
    return out;
}

// The inflected forms a head lists, folded: the braces of its inflection group ("[imp. & p. p.
// {Sledded}; p. pr. & vb. n. {Sledding}.]", "[Compar. {Sweatier}; ...]") and of a plural
// ("n.; pl. {Obeli}"), and the other spellings the entry names ("[Written also {dob}.]",
// "[Also spelled {bratch} ...]"). Braces elsewhere (etymologies, "See {Wit}") are references,
// not forms.
std::vector<std::string> listedForms(std::string_view head, std::string_view block) {
    static constexpr std::string_view kGroupStarts[] = {"imp.", "p. p.",   "p. pr.",  "pres.",
                                                        "inf.", "Compar.", "compar.", "superl.",
                                                        "pl.",  "sing."};
    std::vector<std::string> out;
    const auto braces = [&](std::string_view text) {
        std::size_t at = 0;
        while ((at = text.find('{', at)) != std::string_view::npos) {
            const auto end = text.find('}', at);
            if (end == std::string_view::npos) break;
            if (auto f = foldedHeadword(text.substr(at + 1, end - at - 1)); !f.empty())
                out.push_back(std::move(f));
            at = end + 1;
        }
    };
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '[') {
            int depth = 0;
            std::size_t end = i;
            for (; end < head.size(); ++end) {
                if (head[end] == '[') ++depth;
                if (head[end] == ']' && --depth == 0) break;
            }
            std::string_view group = head.substr(i + 1, end - i - 1);
            while (!group.empty() && (group.front() == ' ' || group.front() == '\n'))
                group.remove_prefix(1);
            if (std::any_of(std::begin(kGroupStarts), std::end(kGroupStarts),
                            [&](std::string_view s) { return group.starts_with(s); }))
                braces(group);
            i = end;
        } else if (head.substr(i).starts_with("pl. {")) {
            std::string_view rest = head.substr(i);
            rest = rest.substr(0, rest.find_first_of(";[", 0));
            braces(rest);
            i += rest.size() - 1;
        }
    }
    for (const std::string_view spelled : {"[Written also ", "[Also spelled "}) {
        for (std::size_t at = block.find(spelled); at != std::string_view::npos;
             at = block.find(spelled, at + 1))
            braces(block.substr(at, block.find(']', at) - at));
    }
    return out;
}

// One dictd entry, read: its headwords and listed forms, its part of speech and its first
// definition.
struct SecondEntry {
    std::vector<std::string> heads;
    std::vector<std::string> forms;
    PartOfSpeech part = PartOfSpeech::Other;
    std::string gloss;
    bool weak = false;        // obsolete, dialect or only a reference ("See ...")
    bool isForm = false;      // the entry of an inflected form ("imp. & p. p. of Meet")
    std::uint32_t parts = 0;  // every part of speech the head names ("interj. & n.")
};

// The parts of speech named by the words naming an entry's ("interj. & n.", "a. & adv.").
std::uint32_t partsNamed(std::string_view named) {
    std::uint32_t out = 0;
    std::size_t at = 0;
    while (at < named.size()) {
        const auto end = std::min(named.find('&', at), named.size());
        std::string piece(1, '\\');  // what follows a headword's pronunciation
        piece.append(named.substr(at, end - at));
        if (const auto part = headPart(piece)) out |= bit(part->first);
        at = end + 1;
    }
    return out;
}

// True when the words naming an entry's part of speech name an inflected form of another
// word ("3d pers. sing. pres.", "imp. & p. p.") rather than a word of its own.
bool namesAForm(std::string_view named) {
    static constexpr std::string_view kForms[] = {
        "imp.", "p. p.", "p. pr.", "3d pers.", "2d pers.", "1st & 3d pers.", "imperative"};
    return std::any_of(std::begin(kForms), std::end(kForms),
                       [&](std::string_view f) { return named.starts_with(f); });
}

// The words an entry's definition gives: after the etymology and field labels that may lead
// the body ("[AS. ...]", "(Zool.)") and up to the first line that starts a bracket outside
// any group (the source, "[1913 Webster]"), as plain text.
std::string definitionText(std::string_view body) {
    std::size_t at = 0;
    const auto skipSpace = [&] {
        while (at < body.size() && (body[at] == ' ' || body[at] == '\n')) ++at;
    };
    // Where the paragraph starting at `from` ends: the line that starts its source.
    const auto sourceLine = [&](std::size_t from) {
        int depth = 0;
        for (std::size_t end = from; end < body.size(); ++end) {
            const char c = body[end];
            if (c == '[' || c == '(') ++depth;
            if ((c == ']' || c == ')') && depth > 0) --depth;
            if (c == '\n' && depth == 0) {
                const auto next = body.find_first_not_of(' ', end + 1);
                if (next != std::string_view::npos && body[next] == '[') return end;
            }
        }
        return body.size();
    };
    skipSpace();
    while (at < body.size()) {
        if (body[at] == '[' || body[at] == '(') {
            int depth = 0;
            for (; at < body.size(); ++at) {
                if (body[at] == '[' || body[at] == '(') ++depth;
                if ((body[at] == ']' || body[at] == ')') && --depth == 0) break;
            }
            ++at;
        } else if (body.substr(at).starts_with("Usage:")) {
            // A usage note before the definitions ("Usage: [Formerly other was used ...]"),
            // with its source line.
            at = std::min(body.find('\n', sourceLine(at) + 1), body.size());
        } else {
            break;
        }
        skipSpace();
    }
    at = std::min(at, body.size());
    return plainText(body.substr(at, sourceLine(at) - at));
}

// The text after an entry head's last pronunciation, without spaces and commas ("" for
// "Wast \Wast\", "archaic" for "Spake \Spake\, archaic").
std::string afterPronunciation(std::string_view head) {
    std::string rest = plainText(head);
    if (const auto slash = rest.rfind('\\'); slash != std::string::npos) rest.erase(0, slash + 1);
    std::erase_if(rest, [](char c) { return c == ' ' || c == ',' || c == '.'; });
    return rest;
}

// The entry's first definition, or nothing for a proper name or an entry without a clean
// definition. The part of speech is named in the head ("Ort \Ort\, n.") or, for an inflected
// form that has an entry of its own, by the line after it ("Saith \Saith\,\n 3d pers. sing.
// pres. of {Say}."; "Wast \Wast\\n The second person singular of the verb be, ...").
std::optional<SecondEntry> parseEntry(std::string_view block) {
    SecondEntry e;
    e.heads = headwords(block);
    if (e.heads.empty()) return std::nullopt;
    // The head runs on while a group is open or until it has named a part of speech.
    std::size_t at = 0;
    int depth = 0;
    std::optional<std::pair<PartOfSpeech, std::string>> part;
    std::string_view head;
    bool namedBelow = false;  // the part of speech, if any, leads the body
    while (at < block.size()) {
        const std::size_t end = std::min(block.find('\n', at), block.size());
        for (std::size_t i = at; i < end; ++i) {
            if (block[i] == '(' || block[i] == '[')
                ++depth;
            else if ((block[i] == ')' || block[i] == ']') && depth > 0)
                --depth;
        }
        head = block.substr(0, end);
        at = end + 1;
        if (depth == 0 && (part = headPart(head))) break;
        if (depth == 0 && head.find('\n') == std::string_view::npos) {
            if (const auto rest = afterPronunciation(head); rest.empty() || rest == "archaic") {
                namedBelow = true;
                break;
            }
        }
        if (at > 800) return std::nullopt;  // a head this long is not one we can read
    }
    if ((!part && !namedBelow) || at >= block.size()) return std::nullopt;
    // Of numbered senses, the first.
    const std::string_view body = block.substr(at);
    std::string text = definitionText(body);
    if (namedBelow) {
        // "imp. of Speak", "3d pers. sing. pres. of Say": a verb's form; else a word of no part.
        std::string line(1, '\\');
        line += text;
        part = headPart(line);
        e.part = part ? part->first : PartOfSpeech::Other;
    } else {
        e.part = part->first;
    }
    e.isForm = part && namesAForm(part->second);
    e.parts = bit(e.part) | (part ? partsNamed(part->second) : 0);
    while (!text.empty() && (text.front() == '.' || text.front() == ',' || text.front() == ' '))
        text.erase(0, 1);
    if (text.starts_with("1. ")) {
        text.erase(0, 3);
        if (const auto next = text.find(" 2. "); next != std::string::npos) text.erase(next);
    }
    // Quotations' authors ("--Milton."), usage notes ("; -- commonly used ...") and synonyms
    // ("Syn: college girl.") go.
    if (const auto dash = text.find("--"); dash != std::string::npos) text.erase(dash);
    if (const auto syn = text.find(" Syn: "); syn != std::string::npos) text.erase(syn);
    // A quotation after the definition ("Dear; beloved. \"My liefe mother.\"") goes too.
    if (const auto quote = text.find(". \""); quote != std::string::npos) text.erase(quote + 1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == ';' || text.back() == ',' || text.back() == ':'))
        text.pop_back();
    // "Doth: 3d pers. sing. pres. of Do": the inflection's name leads its base.
    if (!namedBelow && text.starts_with("of ") && part->first == PartOfSpeech::Verb)
        text = part->second + " " + text;
    if (text.size() < 3 || text.find_first_of("\\{}[]|") != std::string::npos) return std::nullopt;
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return std::nullopt;
    e.forms = listedForms(head, block);
    e.weak = text.starts_with("See ") || body.find("[Obs.]") != std::string_view::npos ||
             head.find("[Obs.]") != std::string_view::npos ||
             body.find("[Scot.]") != std::string_view::npos ||
             body.find("[Prov. Eng.]") != std::string_view::npos;
    e.gloss = shortGloss(text);
    return e;
}

}  // namespace

std::string_view partName(PartOfSpeech part) {
    switch (part) {
        case PartOfSpeech::Noun:
            return "noun";
        case PartOfSpeech::Verb:
            return "verb";
        case PartOfSpeech::Adjective:
            return "adjective";
        case PartOfSpeech::Adverb:
            return "adverb";
        case PartOfSpeech::Pronoun:
            return "pronoun";
        case PartOfSpeech::Preposition:
            return "preposition";
        case PartOfSpeech::Conjunction:
            return "conjunction";
        case PartOfSpeech::Interjection:
            return "interjection";
        case PartOfSpeech::Other:
            break;
    }
    return "word";
}

std::optional<Definitions> Definitions::load(const std::filesystem::path& folder,
                                             const std::function<bool(std::string_view)>& refused) {
    Definitions out;
    for (std::size_t p = 0; p < kFileSuffix.size(); ++p) {
        const auto indexPath = folder / (std::string("index.") + kFileSuffix[p]);
        const auto dataPath = folder / (std::string("data.") + kFileSuffix[p]);
        const auto index = readFile(indexPath);
        const auto data = index ? readFile(dataPath) : std::nullopt;
        if (!index || !data) {
            engine::log::error("Definitions: cannot read " +
                               (index ? dataPath : indexPath).string());
            return std::nullopt;
        }
        // Each sense's gloss, read once however many lemmas share it.
        std::unordered_map<std::uint32_t, std::optional<std::uint32_t>> glossOf;
        const auto glossAt = [&](std::uint32_t offset) -> std::optional<std::uint32_t> {
            if (const auto known = glossOf.find(offset); known != glossOf.end())
                return known->second;
            std::optional<std::uint32_t> found;
            if (offset < data->size()) {
                const std::string_view rest = std::string_view(*data).substr(offset);
                const std::string_view line = rest.substr(0, rest.find('\n'));
                const auto bar = line.find(" | ");
                const auto head = fieldsOf(line.substr(0, std::min(bar, line.size())));
                // The line must be the one the index points at: it starts with its own offset.
                if (bar != std::string_view::npos && !head.empty() &&
                    number<std::uint32_t>(head[0]) == offset) {
                    std::string gloss = shortGloss(line.substr(bar + 3));
                    if (!gloss.empty() && !(refused && holdsRefusedWord(gloss, refused))) {
                        found = static_cast<std::uint32_t>(out.glosses_.size());
                        out.glosses_.push_back(std::move(gloss));
                    }
                }
            }
            glossOf.emplace(offset, found);
            return found;
        };
        forEachLine(index->view(), [&](std::string_view line) {
            const auto f = fieldsOf(line);
            // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt offset...
            if (f.size() < 6 || !plainLetters(f[0])) return;
            const auto synsets = number<std::size_t>(f[2]);
            const auto pointers = number<std::size_t>(f[3]);
            if (!synsets || !pointers || 4 + *pointers + 2 + *synsets > f.size()) return;
            if (refused && refused(f[0])) return;
            const auto tagged = number<std::uint16_t>(f[4 + *pointers + 1]).value_or(0);
            Entry entry;
            entry.tagged = tagged;
            for (std::size_t s = 0; s < *synsets && entry.count < kSensesPerPart; ++s) {
                const auto offset = number<std::uint32_t>(f[4 + *pointers + 2 + s]);
                if (!offset) continue;
                if (const auto g = glossAt(*offset)) entry.glosses[entry.count++] = *g;
            }
            if (entry.count > 0) out.lemmas_[std::string(f[0])].parts[p] = entry;
        });
        // Irregular forms are optional: a missing list only loses those forms.
        if (const auto exc = readFile(folder / (std::string(kFileSuffix[p]) + ".exc"))) {
            forEachLine(exc->view(), [&](std::string_view line) {
                const auto f = fieldsOf(line);
                if (f.size() < 2 || !plainLetters(f[0])) return;
                auto& bases = out.exceptions_[p][std::string(f[0])];
                for (std::size_t i = 1; i < f.size(); ++i)
                    if (plainLetters(f[i])) bases.emplace_back(f[i]);
            });
        }
    }
    return out;
}

std::optional<Definitions> Definitions::load(const DefinitionSources& sources,
                                             const std::vector<std::string>& wanted,
                                             const std::function<bool(std::string_view)>& refused) {
    auto out = load(sources.wordnet, refused);
    if (out && !sources.gcide.empty() && !out->loadSecond(sources.gcide, wanted, refused))
        engine::log::error("Definitions: cannot read " + sources.gcide.string() +
                           ".index/.dict.dz; words WordNet lacks stay undefined");
    if (out && sources.glossary) out->loadGlossary(detail::builtinGlossaryText(), refused);
    return out;
}

bool Definitions::loadSecond(const std::filesystem::path& files,
                             const std::vector<std::string>& wanted,
                             const std::function<bool(std::string_view)>& refused) {
    // What each index headword is read for: a wanted word nothing defines yet (its own entry,
    // or an entry listing it as a form), or the base of such a word, in the parts of speech
    // its ending allows.
    struct Request {
        std::string word;
        std::uint32_t parts = 0;  // 0: the word itself
    };
    std::unordered_map<std::string, std::vector<Request>> requests;
    std::unordered_set<std::string> seen;
    for (const auto& w : wanted) {
        std::string lower = lowerCase(w);
        if (!define(lower, 1).empty() || !seen.insert(lower).second) continue;
        for (auto& [base, parts] : derivedBases(lower)) requests[base].push_back({lower, parts});
        requests[lower].push_back({lower, 0});
    }
    if (requests.empty()) return true;
    const auto index = readFile(std::filesystem::path(files.string() + ".index"));
    const auto data =
        index ? readGzip(std::filesystem::path(files.string() + ".dict.dz")) : std::nullopt;
    if (!index || !data) return false;
    struct Found {
        Sense sense;
        int rank = 0;  // 0 the word's own entry, 1 an entry listing it, 2 its base's entry
        bool weak = false;
    };
    std::unordered_map<std::string, std::vector<Found>> found;
    forEachLine(index->view(), [&](std::string_view line) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0 || tab > kMaxWordLength) return;
        const auto asked = requests.find(foldedHeadword(line.substr(0, tab)));
        if (asked == requests.end()) return;
        const auto rest = line.substr(tab + 1);
        const auto tab2 = rest.find('\t');
        if (tab2 == std::string_view::npos) return;
        const auto offset = base64Number(rest.substr(0, tab2));
        const auto length =
            base64Number(rest.substr(tab2 + 1, rest.find('\t', tab2 + 1) - tab2 - 1));
        if (!offset || !length || *offset > data->size() || *length > data->size() - *offset)
            return;
        const auto e = parseEntry(std::string_view(*data).substr(*offset, *length));
        if (!e || (refused && holdsRefusedWord(e->gloss, refused))) return;
        const auto holds = [](const std::vector<std::string>& list, const std::string& w) {
            return std::find(list.begin(), list.end(), w) != list.end();
        };
        for (const auto& r : asked->second) {
            Found f{{e->part, r.word, e->gloss}, 0, e->weak};
            if (r.parts != 0) {
                // asked->first is the base: its own entry, in a part the ending allows, and
                // not itself a form of another word (METED is not "met" + ed).
                if (e->isForm || !holds(e->heads, asked->first) || (r.parts & e->parts) == 0)
                    continue;
                f.sense.lemma = asked->first;
                // The part the ending makes of it ("Om, interj. & n.": OMS, a noun).
                if ((r.parts & bit(e->part)) == 0)
                    for (std::uint32_t p = 0; p < 32; ++p)
                        if ((r.parts & e->parts & (1u << p)) != 0) {
                            f.sense.part = static_cast<PartOfSpeech>(p);
                            break;
                        }
                f.rank = 2;
            } else if (!holds(e->heads, r.word)) {
                if (!holds(e->forms, r.word)) continue;  // only mentioned there
                f.sense.lemma = e->heads.front();
                f.rank = 1;
            }
            auto& list = found[r.word];
            const bool repeat = std::any_of(list.begin(), list.end(), [&](const Found& o) {
                return o.sense.gloss == f.sense.gloss;
            });
            if (!repeat) list.push_back(std::move(f));
        }
    });
    for (auto& [word, entries] : found) {
        // The word's own entries before those listing it and those of its bases; current
        // senses before obsolete, dialect and reference-only ones; each kept in order.
        std::stable_sort(entries.begin(), entries.end(), [](const Found& a, const Found& b) {
            return std::pair(a.rank, a.weak) < std::pair(b.rank, b.weak);
        });
        auto& senses = second_[word];
        for (std::size_t i = 0; i < entries.size() && i < kSensesPerPart; ++i)
            senses.push_back(std::move(entries[i].sense));
    }
    return true;
}

void Definitions::loadGlossary(std::string_view text,
                               const std::function<bool(std::string_view)>& refused) {
    static constexpr PartOfSpeech kParts[] = {
        PartOfSpeech::Noun,        PartOfSpeech::Verb,        PartOfSpeech::Adjective,
        PartOfSpeech::Adverb,      PartOfSpeech::Pronoun,     PartOfSpeech::Preposition,
        PartOfSpeech::Conjunction, PartOfSpeech::Interjection};
    forEachLine(text, [&](std::string_view line) {
        if (line.starts_with('#')) return;
        std::vector<std::string_view> f;
        for (std::size_t at = 0; at <= line.size();) {
            const auto end = std::min(line.find('\t', at), line.size());
            f.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        if (f.size() != 4 || !plainLetters(f[0]) || !plainLetters(f[2]) || f[3].empty()) {
            engine::log::error("Definitions: glossary line not understood: " + std::string(line));
            return;
        }
        const auto part = std::find_if(std::begin(kParts), std::end(kParts),
                                       [&](PartOfSpeech p) { return partName(p) == f[1]; });
        if (part == std::end(kParts)) {
            engine::log::error("Definitions: glossary part of speech unknown: " +
                               std::string(line));
            return;
        }
        if (refused && (refused(f[0]) || refused(f[2]) || holdsRefusedWord(f[3], refused))) return;
        glossary_[std::string(f[0])].push_back({*part, std::string(f[2]), shortGloss(f[3])});
    });
}

std::vector<Sense> Definitions::defineFrom(
    const std::unordered_map<std::string, std::vector<Sense>>& senses, const std::string& lower,
    std::size_t limit) {
    const auto take = [&](const std::vector<Sense>& senses, std::uint32_t parts) {
        std::vector<Sense> out;
        for (const auto& s : senses)
            if (out.size() < limit && (parts & bit(s.part)) != 0) out.push_back(s);
        return out;
    };
    if (const auto it = senses.find(lower); it != senses.end()) return take(it->second, ~0u);
    // A form of a word read for itself (ORTS: ort).
    for (const auto& [base, parts] : derivedBases(lower)) {
        const auto it = senses.find(base);
        if (it == senses.end()) continue;
        if (auto out = take(it->second, parts); !out.empty()) return out;
    }
    return {};
}

std::vector<std::string> Definitions::bases(const std::string& lower, PartOfSpeech part) const {
    const auto p = static_cast<std::size_t>(part);
    std::vector<std::string> out;
    const auto add = [&](std::string base) {
        const auto it = lemmas_.find(base);
        if (it == lemmas_.end() || !it->second.parts[p]) return;
        if (std::find(out.begin(), out.end(), base) == out.end()) out.push_back(std::move(base));
    };
    add(lower);
    if (const auto exc = exceptions_[p].find(lower); exc != exceptions_[p].end())
        for (const auto& base : exc->second) add(base);
    const auto [first, last] = rulesOf(part);
    const auto tryRules = [&](const Rule* r, const Rule* end) {
        for (; r != end; ++r) {
            if (lower.size() <= r->ending.size() || !lower.ends_with(r->ending)) continue;
            add(lower.substr(0, lower.size() - r->ending.size()) + std::string(r->base));
        }
    };
    tryRules(first, last);
    if (part == PartOfSpeech::Noun && (out.empty() || out.front() != lower) && lower.size() >= 4)
        tryRules(std::begin(kLatinNounRules), std::end(kLatinNounRules));
    return out;
}

std::vector<Sense> Definitions::define(std::string_view word, std::size_t limit) const {
    if (word.empty() || word.size() > kMaxWordLength) return {};
    std::string lower(word);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
        if (c < 'a' || c > 'z') return {};
    }
    auto found = defineLower(lower, limit);
    // A sense that only points at another spelling ("Chiccory: See Chicory.", "Artsy: same
    // as arty.") gives way to that word's senses, when it has any; not one that points at a
    // part of the word itself ("Unmet: See met.", which means the un- of "un-").
    std::vector<Sense> out;
    for (auto& s : found) {
        if (out.size() >= limit) break;
        const auto target = referenceTarget(s.gloss);
        auto followed = target && lower.find(*target) == std::string::npos
                            ? defineLower(*target, limit)
                            : std::vector<Sense>{};
        if (followed.empty()) followed.push_back(std::move(s));
        for (auto& f : followed)
            if (out.size() < limit && std::find(out.begin(), out.end(), f) == out.end())
                out.push_back(std::move(f));
    }
    return out;
}

std::vector<Sense> Definitions::defineLower(const std::string& lower, std::size_t limit) const {
    struct Candidate {
        const std::string* lemma;
        PartOfSpeech part;
        const Entry* entry;
    };
    std::vector<Candidate> candidates;
    for (std::size_t p = 0; p < 4; ++p) {
        const auto part = static_cast<PartOfSpeech>(p);
        for (const auto& base : bases(lower, part)) {
            const auto it = lemmas_.find(base);
            candidates.push_back({&it->first, part, &*it->second.parts[p]});
        }
    }
    // The senses seen most in tagged text first; of equals, the word's own before its bases'.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& a, const Candidate& b) {
                         if (a.entry->tagged != b.entry->tagged)
                             return a.entry->tagged > b.entry->tagged;
                         return (*a.lemma == lower) > (*b.lemma == lower);
                     });
    std::vector<Sense> out;
    std::unordered_set<std::uint32_t> shown;
    for (std::size_t rank = 0; rank < kSensesPerPart && out.size() < limit; ++rank) {
        for (const auto& c : candidates) {
            if (out.size() >= limit) break;
            if (rank >= c.entry->count) continue;
            const std::uint32_t g = c.entry->glosses[rank];
            if (!shown.insert(g).second) continue;
            out.push_back({c.part, *c.lemma, glosses_[g]});
        }
    }
    if (!out.empty()) return out;
    if (auto second = defineFrom(second_, lower, limit); !second.empty()) return second;
    return defineFrom(glossary_, lower, limit);
}

}  // namespace server::words
