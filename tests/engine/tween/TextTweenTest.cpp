/*
 * Checks how a label's text is split, rewritten and scrambled, first on plain strings and then
 * through a running tween. The split tests turn pieces back into strings, and the morph tests ask
 * one TextMorph for its text at chosen progress values. The label tests drive the same kind of
 * rewrite by stepping an Engine, with FakeText standing in for the widget. Progress counts visible
 * characters, not bytes, and rich-text tags take no share of it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

using namespace engine;
using namespace engine::tween;

namespace {

// Stand-in for a text label: only the interface the text tween needs.
struct FakeText : Component {
    std::string t;
    bool rich = true;
    const std::string& text() const { return t; }
    void setText(std::string s) { t = std::move(s); }
    bool richText() const { return rich; }
};

// Each piece is a byte offset and length into text. Tags come back in square brackets, so a tag
// taken whole can be told from plain characters.
std::vector<std::string> pieces(std::string_view text, bool rich) {
    std::vector<std::string> out;
    for (const auto& p : splitText(text, rich)) {
        std::string s(text.substr(p.begin, p.length));
        if (p.tag) s = "[" + s + "]";
        out.push_back(s);
    }
    return out;
}

// True for an empty string too, so callers also check the length.
bool allAlnum(std::string_view s) {
    // The cast matters because isalnum is undefined for negative values other than EOF, which
    // bytes above 0x7F can be where char is signed.
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

TEST(TextTween, SplitsIntoWholeCharactersAndWholeTags) {
    using V = std::vector<std::string>;
    // The broken-byte literal is split after \xFF because a hex escape would otherwise take the
    // following a as another digit.
    struct Case {
        std::string text;
        bool rich;
        V want;
    } cases[] = {
        {"a<b>c</b>", true, {"a", "[<b>]", "c", "[</b>]"}},
        {"a<b>", false, {"a", "<", "b", ">"}},
        {"<color=#ff0000>9</color>", true, {"[<color=#ff0000>]", "9", "[</color>]"}},
        {"<#fff>x", true, {"[<#fff>]", "x"}},
        {"<3 a < b <b", true, {"<", "3", " ", "a", " ", "<", " ", "b", " ", "<", "b"}},
        {"<b\n>", true, {"<", "b", "\n", ">"}},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         true,
         {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}},
        {"\xFF"
         "a\xE2\x82",
         true,
         {"\xFF", "a", "\xE2", "\x82"}},  // broken bytes: one each
        {"", true, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(pieces(c.text, c.rich), c.want) << c.text;
}

TEST(TextTween, PlainRewriteOverwritesTheOldTextFromTheLeft) {
    // The count runs over the longer text: Hello to Hi! at 0.4 gives 0.4 * 5 = 2 new characters,
    // then the old text from its third, so Hillo. At 0.8 four positions are passed, which leaves
    // only the o.
    struct Case {
        const char* from;
        const char* to;
        bool rich;
        double p;
        const char* want;
    } cases[] = {
        {"Hello", "Hi!", true, 0.0, "Hello"},
        {"Hello", "Hi!", true, 0.4, "Hillo"},
        {"Hello", "Hi!", true, 0.8, "Hi!o"},
        {"Hello", "Hi!", true, 1.0, "Hi!"},
        {"", "1234", true, 0.5, "12"},
        {"999", "<b>123</b>", true, 0.0, "<b></b>999"},
        {"999", "<b>123</b>", true, 0.34, "<b>1</b>99"},
        {"<i>old</i>", "new", true, 0.34, "nld</i>"},
        {"9", "<b>1</b>", false, 0.5, "<b>1"},  // not rich: the tag is plain characters
        {"\xC3\xA9t\xC3\xA9", "abc", true, 0.34, "at\xC3\xA9"},
    };
    for (const auto& c : cases) {
        TextMorph m(c.from, c.to, c.rich, Scramble::None, 7);
        EXPECT_EQ(m.at(c.p), c.want) << c.from << " -> " << c.to << " at " << c.p;
    }
}

TEST(TextTween, ScrambleRevealsFromTheLeftAndKeepsTagsIntact) {
    const std::string to = "<color=#ff0000>1 234</color>";
    TextMorph m("old text", to, true, Scramble::All, 12345);
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string s = m.at(0.5);  // 5 characters: "1 " revealed
        // Stops the test on a short string, since substr(20) below throws when the start lies past
        // the end.
        ASSERT_EQ(s.size(), to.size());
        EXPECT_EQ(s.substr(0, 17), "<color=#ff0000>1 ");
        EXPECT_EQ(s.substr(20), "</color>");
        EXPECT_TRUE(allAlnum(s.substr(17, 3))) << s;
        seen.insert(s);
    }
    // The progress was the same in all 20 calls, so any difference comes from the random
    // characters alone.
    EXPECT_GT(seen.size(), 1u);  // redrawn at each step
    const std::string start = m.at(0.0);
    EXPECT_EQ(start.substr(15, 2).back(), ' ');  // white space is kept
    EXPECT_EQ(m.at(1.0), to);

    // A label without rich text scrambles the tag characters too.
    TextMorph plain("", "<b>1</b>", false, Scramble::All, 3);
    const std::string s = plain.at(0.0);
    EXPECT_EQ(s.size(), 8u);
    EXPECT_TRUE(allAlnum(s)) << s;

    TextMorph digits("", "ABCDEFGH", true, Scramble::Numerals, 9);
    // 0.25 * 8 = 2 letters are revealed and the other six must be digits.
    const std::string d = digits.at(0.25);
    EXPECT_EQ(d.substr(0, 2), "AB");
    for (char c : d.substr(2)) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << d;
}

// The best-score label: the number is rewritten over 1 s, linear, scrambling, rich-text aware.
TEST(TextTween, LabelTweenScramblesThenShowsTheExactText) {
    Engine e;
    auto* score = e.createObject("score")->addComponent<FakeText>();
    score->t = "1234";
    int done = 0;
    textTo(score, "<b>1234</b>", 1.0, true, true).ease(Ease::Linear).onComplete([&] { ++done; });
    e.stepFrames(16);  // 0.53 s: 2 of 4 characters revealed
    // 3 bytes of opening tag, 4 characters and 4 bytes of closing tag make 11, even while
    // scrambling.
    ASSERT_EQ(score->t.size(), 11u);
    EXPECT_EQ(score->t.substr(0, 5), "<b>12");
    EXPECT_TRUE(allAlnum(score->t.substr(5, 2)));
    EXPECT_EQ(score->t.substr(7), "</b>");
    e.stepFrames(14);
    EXPECT_EQ(score->t, "<b>1234</b>");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(activeTweenCount(), 0u);
}

TEST(TextTween, PlainLabelTweenAndFinish) {
    Engine e;
    auto* label = e.createObject("label")->addComponent<FakeText>();
    label->t = "Best";
    label->rich = false;
    textTo(label, "Score", 0.5).ease(Ease::Linear);
    // Progress is (7 / 30) / 0.5 = 0.47, and 0.47 * 5 = 2.3 gives two new characters: Sc replaces
    // Be and st stays.
    e.stepFrames(7);  // 0.23 s: 2 of 5
    EXPECT_EQ(label->t, "Scst");
    finishAll();
    EXPECT_EQ(label->t, "Score");
    LogCapture log;
    // The cast gives the null pointer a type from which the target type can be deduced.
    textTo(static_cast<FakeText*>(nullptr), "x", 1.0);  // logs, never runs
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(activeTweenCount(), 0u);
}
