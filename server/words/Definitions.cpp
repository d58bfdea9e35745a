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
constexpr Rule kAdjectiveRules[] = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};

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

struct SecondEntry {
    Sense sense;
    bool weak = false;  // obsolete, dialect or only a reference ("See ...")
};

// The first definition of one dictd entry of `lower`, or nothing when the entry is another
// word's (a mention), a proper name, or holds no clean definition.
std::optional<SecondEntry> parseEntry(std::string_view block, const std::string& lower) {
    // The entry's own head: "Word \Word\ ...". Case is ignored; anything else is a mention.
    const auto slash = block.find(" \\");
    if (slash == std::string_view::npos || slash != lower.size()) return std::nullopt;
    for (std::size_t i = 0; i < slash; ++i)
        if ((block[i] | 0x20) != lower[i]) return std::nullopt;
    // The head runs on while a group is open or until it has named a part of speech.
    std::size_t at = 0;
    int depth = 0;
    std::optional<std::pair<PartOfSpeech, std::string>> part;
    std::string_view head;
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
        if (at > 800) return std::nullopt;  // a head this long is not one we can read
    }
    if (!part || at >= block.size()) return std::nullopt;
    // The body up to the first source line ("[1913 Webster]"); of numbered senses, the first.
    std::string_view body = block.substr(at);
    if (const auto source = body.find("\n   ["); source != std::string_view::npos)
        body = body.substr(0, source);
    std::string text = plainText(body);
    if (text.starts_with("1. ")) {
        text.erase(0, 3);
        if (const auto next = text.find(" 2. "); next != std::string::npos) text.erase(next);
    }
    // Quotations' authors ("--Milton.") and usage notes ("; -- commonly used ...") go.
    if (const auto dash = text.find("--"); dash != std::string::npos) text.erase(dash);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == ';' || text.back() == ',' || text.back() == ':'))
        text.pop_back();
    // "Doth: 3d pers. sing. pres. of Do": the inflection's name leads its base.
    if (text.starts_with("of ") && part->first == PartOfSpeech::Verb)
        text = part->second + " " + text;
    if (text.size() < 3 || text.find_first_of("\\{}[]|") != std::string::npos) return std::nullopt;
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return std::nullopt;
    SecondEntry e;
    e.weak = text.starts_with("See ") || body.find("[Obs.]") != std::string_view::npos ||
             head.find("[Obs.]") != std::string_view::npos ||
             body.find("[Scot.]") != std::string_view::npos ||
             body.find("[Prov. Eng.]") != std::string_view::npos;
    e.sense = {part->first, lower, shortGloss(text)};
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
    return out;
}

bool Definitions::loadSecond(const std::filesystem::path& files,
                             const std::vector<std::string>& wanted,
                             const std::function<bool(std::string_view)>& refused) {
    std::unordered_set<std::string> open;  // wanted words nothing defines yet
    for (const auto& w : wanted) {
        std::string lower(w);
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? (c | 0x20) : c);
        if (define(lower, 1).empty()) open.insert(std::move(lower));
    }
    if (open.empty()) return true;
    const auto index = readFile(std::filesystem::path(files.string() + ".index"));
    const auto data =
        index ? readGzip(std::filesystem::path(files.string() + ".dict.dz")) : std::nullopt;
    if (!index || !data) return false;
    std::unordered_map<std::string, std::vector<SecondEntry>> found;
    forEachLine(index->view(), [&](std::string_view line) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0 || tab > kMaxWordLength) return;
        std::string lower(line.substr(0, tab));
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? (c | 0x20) : c);
        if (!open.count(lower)) return;
        const auto rest = line.substr(tab + 1);
        const auto tab2 = rest.find('\t');
        if (tab2 == std::string_view::npos) return;
        const auto offset = base64Number(rest.substr(0, tab2));
        const auto length =
            base64Number(rest.substr(tab2 + 1, rest.find('\t', tab2 + 1) - tab2 - 1));
        if (!offset || !length || *offset > data->size() || *length > data->size() - *offset)
            return;
        if (auto e = parseEntry(std::string_view(*data).substr(*offset, *length), lower)) {
            if (refused && holdsRefusedWord(e->sense.gloss, refused)) return;
            auto& list = found[lower];
            const bool repeat = std::any_of(list.begin(), list.end(), [&](const SecondEntry& o) {
                return o.sense.gloss == e->sense.gloss;
            });
            if (!repeat) list.push_back(std::move(*e));
        }
    });
    for (auto& [word, entries] : found) {
        // Current senses before obsolete, dialect and reference-only ones; each kept in order.
        std::stable_partition(entries.begin(), entries.end(),
                              [](const SecondEntry& e) { return !e.weak; });
        auto& senses = second_[word];
        for (std::size_t i = 0; i < entries.size() && i < kSensesPerPart; ++i)
            senses.push_back(std::move(entries[i].sense));
    }
    return true;
}

std::vector<Sense> Definitions::defineFromSecond(const std::string& lower,
                                                 std::size_t limit) const {
    std::vector<std::string> candidates{lower};
    for (const auto part : {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective}) {
        const auto [first, last] = rulesOf(part);
        for (const Rule* r = first; r != last; ++r)
            if (lower.size() > r->ending.size() && lower.ends_with(r->ending))
                candidates.push_back(lower.substr(0, lower.size() - r->ending.size()) +
                                     std::string(r->base));
    }
    for (const auto& c : candidates) {
        const auto it = second_.find(c);
        if (it == second_.end()) continue;
        std::vector<Sense> out(
            it->second.begin(),
            it->second.begin() + static_cast<std::ptrdiff_t>(std::min(limit, it->second.size())));
        return out;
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
    for (const Rule* r = first; r != last; ++r) {
        if (lower.size() <= r->ending.size() || !lower.ends_with(r->ending)) continue;
        add(lower.substr(0, lower.size() - r->ending.size()) + std::string(r->base));
    }
    return out;
}

std::vector<Sense> Definitions::define(std::string_view word, std::size_t limit) const {
    if (word.empty() || word.size() > kMaxWordLength) return {};
    std::string lower(word);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
        if (c < 'a' || c > 'z') return {};
    }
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
    if (out.empty() && !second_.empty()) return defineFromSecond(lower, limit);
    return out;
}

}  // namespace server::words
