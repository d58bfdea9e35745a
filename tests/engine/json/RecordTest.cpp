// Reading and writing records: the key-to-field rule, the type checks that fail a read as a
// whole, and the writer's order and escaping.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Record.h"

namespace {

using engine::json::readRecord;
using engine::json::writeRecord;

// Reads from an empty object and compares by value through the defaulted operator==, so a test can
// state an expected element as Item{} or Item{"x", {"t"}}.
struct Item {
    std::optional<std::string> name;
    std::vector<std::string> tags;
    bool operator==(const Item&) const = default;
    // One template serves both directions: readRecord and writeRecord bring their own visitor
    // type, and the key string passed here is the JSON name matched or written.
    template <class V>
    void fields(V& v) {
        v("name", name);
        v("tags", tags);
    }
};

struct Inner {
    int depth = 0;
    bool operator==(const Inner&) const = default;
    template <class V>
    void fields(V& v) {
        v("depth", depth);
    }
};

// The initial values differ from what a zeroed object would hold where that matters: count is 7,
// label is "initial" and words holds "keep". A reader that reset members for missing keys would
// therefore no longer compare equal to Everything{}.
struct Everything {
    int count = 7;
    bool flag = false;
    float ratio = 0.5f;
    double weight = 0.0;
    std::string label = "initial";
    std::optional<std::string> nick;
    std::vector<std::string> words{"keep"};
    std::vector<int> numbers;
    Inner inner;
    std::vector<Item> items;
    // Wrapping the vector in an optional separates a key that was absent from one that was present
    // with []; the plain vector above cannot tell them apart.
    std::optional<std::vector<Item>> maybeItems;
    bool operator==(const Everything&) const = default;
    // The order of these calls is the order of keys in the written text, so moving a line changes
    // the exact string expected by the compact-output test.
    template <class V>
    void fields(V& v) {
        v("count", count);
        v("flag", flag);
        v("ratio", ratio);
        v("weight", weight);
        v("label", label);
        v("nick", nick);
        v("words", words);
        v("numbers", numbers);
        v("inner", inner);
        v("items", items);
        v("maybeItems", maybeItems);
    }
};

TEST(RecordRead, MapsEveryFieldType) {
    const auto r = readRecord<Everything>(
        R"({"count":-12,"flag":true,"ratio":0.25,"weight":3,"label":"l\u00e9","nick":"n",)"
        R"("words":["a","b"],"numbers":[1,2,3],"inner":{"depth":4},)"
        R"("items":[{"name":"x","tags":["t"]},{}],"maybeItems":[{"name":"y"}]})");
    // Stops the test here on a failed read, because the arrow operator below throws when there is
    // no record.
    ASSERT_TRUE(r) << r.error;
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r->count, -12);
    EXPECT_TRUE(r->flag);
    EXPECT_FLOAT_EQ(r->ratio, 0.25f);
    EXPECT_DOUBLE_EQ(r->weight, 3.0);
    EXPECT_EQ(r->label, "l\xc3\xa9");
    EXPECT_EQ(r->nick, "n");
    EXPECT_EQ(r->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r->inner.depth, 4);
    ASSERT_EQ(r->items.size(), 2u);
    EXPECT_EQ(r->items[0], (Item{"x", {"t"}}));
    // The second array element was {}, which gives an Item with its initial values instead of
    // being skipped.
    EXPECT_EQ(r->items[1], Item{});
    ASSERT_TRUE(r->maybeItems.has_value());
    EXPECT_EQ(*r->maybeItems, (std::vector<Item>{{"y", {}}}));
}

TEST(RecordRead, MissingKeysKeepInitialValuesAndUnknownKeysAreIgnored) {
    engine::LogCapture log;
    // Near misses on purpose: two other spellings of count, an unknown key with nested content, an
    // unknown key inside inner, and a null for an optional, which equals its initial state.
    const auto r = readRecord<Everything>(
        R"({"Count":99,"COUNT":98,"extra":{"deep":[1,{"x":null}]},"inner":{"other":1},"nick":null})");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(*r, Everything{});  // key match is case-sensitive; nothing else matched
    // Unknown keys are ignored silently; data with extra keys must not fill the error log.
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(RecordRead, OptionalTextTellsAbsentFromEmpty) {
    EXPECT_EQ(readRecord<Everything>(R"({})")->nick, std::nullopt);
    EXPECT_EQ(readRecord<Everything>(R"({"nick":null})")->nick, std::nullopt);
    // An empty string is a present value, so the optional is engaged and holds "".
    EXPECT_EQ(readRecord<Everything>(R"({"nick":""})")->nick, std::optional<std::string>(""));
    EXPECT_EQ(readRecord<Everything>(R"({})")->maybeItems, std::nullopt);
    EXPECT_EQ(readRecord<Everything>(R"({"maybeItems":[]})")->maybeItems,
              std::optional<std::vector<Item>>(std::vector<Item>{}));
}

TEST(RecordRead, ArrayReplacesInitialValue) {
    // With the key missing the initial {"keep"} stays; with [] it is cleared. Elements read are
    // not appended to the initial ones.
    EXPECT_EQ(readRecord<Everything>(R"({})")->words, std::vector<std::string>{"keep"});
    EXPECT_TRUE(readRecord<Everything>(R"({"words":[]})")->words.empty());
}

TEST(RecordRead, DuplicateKeyLastValueWins) {
    EXPECT_EQ(readRecord<Everything>(R"({"count":1,"count":2})")->count, 2);
}

TEST(RecordRead, BodiesWithoutRecord) {
    struct Case {
        std::string body;
        bool failed;
    };
    // Empty and whitespace-only bodies mean "no record" without failure. The others fail,
    // including top-level values that are valid JSON but not objects, such as [] and null.
    const Case cases[] = {
        {"", false},
        {" \t\r\n", false},
        {"\xEF\xBB\xBF", true},  // a byte order mark and nothing else
        {"not json", true},
        {"{\"count\":1", true},
        {"{\"count\":1}x", true},
        {"{\"count\":1,}", true},
        {std::string("{}\0", 3), true},  // NUL after the object
        {"[]", true},
        {"\"text\"", true},
        {"12", true},
        {"null", true},
    };
    for (const auto& c : cases) {
        // Created per case, so the count below belongs to this body alone.
        engine::LogCapture log;
        const auto r = readRecord<Everything>(c.body);
        EXPECT_FALSE(r) << c.body;
        EXPECT_EQ(r.failed, c.failed) << c.body;
        // The error text and the failed flag must agree: text is present exactly when the read
        // failed.
        EXPECT_EQ(r.error.empty(), !c.failed) << c.body;
        EXPECT_EQ(log.errorCount(), c.failed ? 1 : 0) << c.body;
    }
    // A byte order mark is accepted in front of an object, although the same three bytes alone
    // fail above.
    EXPECT_TRUE(readRecord<Everything>("\xEF\xBB\xBF{}"));
    EXPECT_TRUE(readRecord<Everything>(" \n{}\n "));
}

TEST(RecordRead, WrongTypeFailsWholeRead) {
    struct Case {
        const char* body;
        // Path to the offending value: nested fields are joined by dots and array positions count
        // from zero, so items[1].tags[1] is the second tag of the second item.
        const char* where;  // expected in the error text
    };
    // For int fields the spelling counts as well as the value: 1.0 and 1e2 are refused though they
    // are whole numbers. 2147483648 is one above the largest int, and 18446744073709551616 is
    // 2^64, past 64-bit integers too. 1e39 fits a double but exceeds the largest float, about
    // 3.4e38, so it fails at the field and not in the parser.
    const Case cases[] = {
        {R"({"count":"1"})", "field 'count'"},
        {R"({"count":1.5})", "field 'count'"},
        {R"({"count":1.0})", "field 'count'"},
        {R"({"count":1e2})", "field 'count'"},
        {R"({"count":2147483648})", "field 'count'"},
        {R"({"count":-2147483649})", "field 'count'"},
        {R"({"count":18446744073709551616})", "field 'count'"},
        {R"({"count":null})", "field 'count'"},
        {R"({"flag":1})", "field 'flag'"},
        {R"({"ratio":1e39})", "field 'ratio'"},
        {R"({"weight":1e400})", "overflow"},  // beyond any double: the parser refuses it
        {R"({"weight":"2"})", "field 'weight'"},
        {R"({"label":null})", "field 'label'"},
        {R"({"nick":5})", "field 'nick'"},
        {R"({"words":"a"})", "field 'words'"},
        {R"({"words":["a",3]})", "field 'words[1]'"},
        {R"({"numbers":[1,"2"]})", "field 'numbers[1]'"},
        {R"({"inner":[]})", "field 'inner'"},
        {R"({"inner":{"depth":true}})", "field 'inner.depth'"},
        {R"({"items":{}})", "field 'items'"},
        {R"({"items":[{"name":"ok"},{"tags":["x",null]}]})", "field 'items[1].tags[1]'"},
        {R"({"maybeItems":[{"name":[]}]})", "field 'maybeItems[0].name'"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        // Valid fields before and after the bad one must not leak out either.
        const auto r = readRecord<Everything>(c.body);
        EXPECT_FALSE(r) << c.body;
        EXPECT_FALSE(r.record.has_value()) << c.body;
        EXPECT_TRUE(r.failed) << c.body;
        EXPECT_NE(r.error.find(c.where), std::string::npos) << c.body << " -> " << r.error;
        // One bad field gives one log entry, however deep it sits; the reader must not report it
        // again at each enclosing level.
        EXPECT_EQ(log.errorCount(), 1) << c.body;
        EXPECT_TRUE(log.contains("JSON read failed: ")) << c.body;
    }
}

TEST(RecordRead, IntegerRangeEdges) {
    EXPECT_EQ(readRecord<Everything>(R"({"count":2147483647})")->count, 2147483647);
    // Written as a subtraction because the literal 2147483648 does not fit an int, and negating it
    // would give a wider type.
    EXPECT_EQ(readRecord<Everything>(R"({"count":-2147483648})")->count, -2147483647 - 1);
    EXPECT_EQ(readRecord<Everything>(R"({"count":-0})")->count, 0);
}

TEST(RecordRead, AccessWithoutRecordThrowsInsteadOfReadingGarbage) {
    engine::LogCapture log;
    auto r = readRecord<Everything>("oops");
    EXPECT_THROW((void)r->count, std::bad_optional_access);
}

TEST(RecordWrite, CompactInDeclarationOrderWithoutAbsentFields) {
    Everything e;
    // The item has no name, so its object must come out as {"tags":["a"]} with no null in it. The
    // empty numbers vector is still written as [], since only optionals can be absent.
    e.items = {Item{std::nullopt, {"a"}}};
    EXPECT_EQ(writeRecord(e),
              R"({"count":7,"flag":false,"ratio":0.5,"weight":0,"label":"initial",)"
              R"("words":["keep"],"numbers":[],"inner":{"depth":0},"items":[{"tags":["a"]}]})");
    // Engaged but empty optionals are values and have to appear in the text, the mirror image of
    // the reading rule.
    e.nick = "";
    e.maybeItems.emplace();
    const std::string out = writeRecord(e);
    EXPECT_NE(out.find(R"("nick":"")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("maybeItems":[])"), std::string::npos) << out;
}

TEST(RecordWrite, EscapesText) {
    Everything e;
    e.label = "q\" b\\ \b\f\n\r\t \x01\x1f\x7f /";
    // Appended separately because a NUL inside the literal would end the text when it is assigned
    // from a char pointer.
    e.label.push_back('\0');
    EXPECT_NE(writeRecord(e).find(R"("label":"q\" b\\ \b\f\n\r\t \u0001\u001f)"
                                  "\x7f"
                                  R"( /\u0000")"),
              std::string::npos)
        << writeRecord(e);
    const auto back = readRecord<Everything>(writeRecord(e));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back->label, e.label);
}

// Text that is not valid UTF-8 (a nickname typed into a form, say) must still give valid JSON.
TEST(RecordWrite, InvalidUtf8BecomesReplacementCharacter) {
    // U+FFFD encoded as UTF-8.
    const std::string r = "\xEF\xBF\xBD";
    // The number of replacements is part of the rule: a valid but truncated start such as E2 82
    // gives one, while bytes that cannot continue a sequence give one apiece, so ED A0 80 gives
    // three. The literal before "A" is split because A is a hex digit and would otherwise be taken
    // into the \x82 escape.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\xFF\xFEz", "a" + r + r + "z"},
        {"\xE2\x82"
         "A",
         r + "A"},                            // truncated sequence: one replacement
        {"\xE2\x82", r},                      // truncated at the end of the text
        {"\xC0\xAF", r + r},                  // overlong form
        {"\xED\xA0\x80", r + r + r},          // encoded surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\x80", r},                          // stray continuation byte
    };
    for (const auto& c : cases) {
        Everything e;
        e.nick = c.in;
        // Reading the text back proves two things at once: the output is valid JSON, and its
        // decoded value is the repaired string.
        const auto back = readRecord<Everything>(writeRecord(e));
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back->nick, c.out);
    }
}

TEST(RecordWrite, RoundTripKeepsEveryValue) {
    Everything e;
    e.count = -2147483647 - 1;
    e.flag = true;
    // Neither 0.1f nor the 1/3 below has a short exact decimal form. The final comparison uses ==,
    // so the writer must print enough digits to restore the same bits.
    e.ratio = 0.1f;
    e.weight = 1.0 / 3.0;
    // Differs from the initial "initial", so a writer that skipped empty text would be noticed on
    // reading back.
    e.label = "";
    e.nick = "nick name";
    e.words = {"", "x y", "\xe2\x82\xac"};
    e.numbers = {2147483647, 0, -5};
    e.inner.depth = 9;
    // Item{} has no name while the Item in maybeItems below has an empty one; both states must
    // survive the trip.
    e.items = {Item{"a", {"1", "2"}}, Item{}};
    e.maybeItems = std::vector<Item>{Item{"", {}}};
    const auto back = readRecord<Everything>(writeRecord(e));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back, e);
}

}  // namespace
