#pragma once
// Short definitions of English words, read once from a WordNet 3.0 database folder (Debian's
// wordnet-base installs it in /usr/share/wordnet).
//
// Files read: index.{noun,verb,adj,adv} (each lemma's senses, most frequent first),
// data.{noun,verb,adj,adv} (the gloss of each sense, found by its byte offset) and
// {noun,verb,adj,adv}.exc (irregular inflections: "ran run", "geese goose").
//
// Only lemmas made of the letters a-z are kept (the game's words are plain words), each with
// at most kSensesPerPart senses per part of speech and only those senses' glosses, so the
// whole database costs a few MiB in memory. An inflected word is traced to its base form the
// way WordNet's own morphology does: the exception lists first, then the detachment rules of
// its part of speech (BOXES -> box, RAN -> run, PRETTIEST -> pretty), keeping only bases the
// index holds.
//
// Words WordNet does not hold (function words such as AND or THE, and the rarer words a
// classic level accepts, such as ORT or NAE) are looked up in a second, optional source: the
// GNU Collaborative International Dictionary of English in dictd form (Debian's dict-gcide,
// /usr/share/dictd/gcide.{index,dict.dz}). Only the entries of words the caller asks for and
// WordNet lacks are read from it: the first definition of each entry, without its
// pronunciation, etymology and quotations. Its entries are found under variant spellings
// ("Rath, Rathe", "co-ed"), under the forms their heads list ("[imp. & p. p. {Sledded}]",
// "[Written also {dob}.]"), and for inflected words through their base's entry (WILED: wile,
// a verb).
//
// The last source is a small glossary of our own (data/glossary.txt, compiled in) for words of
// the game's lists that neither dictionary defines (NAE, SRI, EMO, FETA...).
//
// Thread safety: a loaded Definitions is read-only; define() may run on any thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server::words {

inline constexpr const char* kDefaultWordNetFolder = "/usr/share/wordnet";
// The dictd files without their endings (".index", ".dict.dz").
inline constexpr const char* kDefaultGcideFiles = "/usr/share/dictd/gcide";

struct DefinitionSources {
    std::filesystem::path wordnet = kDefaultWordNetFolder;
    std::filesystem::path gcide = kDefaultGcideFiles;  // empty: WordNet alone
    bool glossary = true;                              // our own glossary as the last source
};

// The first four are WordNet's; the others come only from the second source.
enum class PartOfSpeech : std::uint8_t {
    Noun,
    Verb,
    Adjective,
    Adverb,
    Pronoun,
    Preposition,
    Conjunction,
    Interjection,
    Other,
};

// "noun", "verb", "adjective", "adverb", "pronoun", ...; "word" for Other.
std::string_view partName(PartOfSpeech part);

struct Sense {
    PartOfSpeech part = PartOfSpeech::Noun;
    std::string lemma;  // the base form the sense belongs to, lower case ("run" for RAN)
    std::string gloss;  // the definition, without WordNet's quoted examples
    bool operator==(const Sense&) const = default;
};

class Definitions {
  public:
    static constexpr std::size_t kSensesPerPart = 3;
    static constexpr std::size_t kMaxGlossLength = 140;
    static constexpr std::size_t kMaxWordLength = 24;

    // Empty: defines nothing.
    Definitions() = default;

    // Reads the database in `folder`. `refused` (optional) is asked of every lemma and every
    // gloss word: senses of a refused lemma, and senses whose gloss holds a refused word, are
    // left out. Logs one error line and returns nothing when a part of speech cannot be read.
    static std::optional<Definitions> load(
        const std::filesystem::path& folder,
        const std::function<bool(std::string_view lowerWord)>& refused = {});
    // WordNet as above, then the second source for the words of `wanted` (any case) that
    // WordNet cannot define, then the glossary. A second source that cannot be read is logged
    // (one error line) and left out; the WordNet part still loads.
    static std::optional<Definitions> load(
        const DefinitionSources& sources, const std::vector<std::string>& wanted,
        const std::function<bool(std::string_view lowerWord)>& refused = {});

    // Up to `limit` senses of `word` (any case; letters a-z only), the word's own senses
    // before those of its base forms, each part of speech taking turns in the order of how
    // often WordNet saw it used. Empty for a word that is not plain letters, too long, or
    // unknown.
    std::vector<Sense> define(std::string_view word, std::size_t limit = 3) const;

    std::size_t lemmaCount() const { return lemmas_.size(); }
    // Words defined by the second source.
    std::size_t secondSourceCount() const { return second_.size(); }
    // Words the glossary defines.
    std::size_t glossaryCount() const { return glossary_.size(); }
    bool empty() const { return lemmas_.empty(); }

  private:
    struct Entry {
        std::uint32_t glosses[kSensesPerPart] = {};  // indexes into glosses_
        std::uint8_t count = 0;
        std::uint16_t tagged = 0;  // how many senses were seen in tagged text
    };
    struct Lemma {
        std::optional<Entry> parts[4];
    };
    // define() of a word already lower case and plain letters, without following references.
    std::vector<Sense> defineLower(const std::string& lower, std::size_t limit) const;
    // The base forms of `lower` that the index of `part` holds, the word itself included.
    std::vector<std::string> bases(const std::string& lower, PartOfSpeech part) const;

    std::unordered_map<std::string, Lemma> lemmas_;
    std::vector<std::string> glosses_;
    // Reads the second source's entries of `wanted` that define() cannot answer yet.
    bool loadSecond(const std::filesystem::path& files, const std::vector<std::string>& wanted,
                    const std::function<bool(std::string_view)>& refused);
    // Reads glossary lines ("word<TAB>part<TAB>lemma<TAB>gloss"), leaving refused ones out.
    void loadGlossary(std::string_view text, const std::function<bool(std::string_view)>& refused);
    // The senses `senses` holds for `lower`, or for a base it inflects in a part of speech
    // the ending allows (ORTS: ort, a noun).
    static std::vector<Sense> defineFrom(
        const std::unordered_map<std::string, std::vector<Sense>>& senses, const std::string& lower,
        std::size_t limit);

    // Irregular forms per part of speech: inflected word -> its bases.
    std::unordered_map<std::string, std::vector<std::string>> exceptions_[4];
    // The second source's senses of the words WordNet lacks.
    std::unordered_map<std::string, std::vector<Sense>> second_;
    // The glossary's senses.
    std::unordered_map<std::string, std::vector<Sense>> glossary_;
};

}  // namespace server::words
