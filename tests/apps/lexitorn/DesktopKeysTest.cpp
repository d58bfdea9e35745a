// The keyboard habits of the desktop build on a stand-in classic level, and the server
// addresses the command line accepts.
#include "apps/lexitorn/DesktopKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/lexitorn/Options.h"
#include "engine/headless/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;
using Presses = std::vector<std::string>;

Presses* presses = nullptr;

Object* box(Object* parent, const std::string& name, Vec2 pos) {
    Object* o = createObject(name, parent);
    o->addComponent<Image>();
    rectTransformOf(*o).setSizeDelta({150, 150});
    rectTransformOf(*o).setAnchoredPosition(pos);
    return o;
}

// A button that records its label when pressed; rack keys hide themselves, as in the game.
Object* control(Object* parent, const std::string& name, const std::string& label, Vec2 pos,
                bool rackKey) {
    Object* o = box(parent, name, pos);
    Object* text = createObject("Text", o);
    text->addComponent<Text>()->setText(label);
    text->getComponent<Text>()->setRaycastTarget(false);
    auto* b = o->addComponent<Button>();
    if (rackKey) o->setTag("tg_cltouchletter");
    b->onClick().addListener([o, label, rackKey] {
        presses->push_back(label);
        if (rackKey) o->setActive(false);
    });
    return o;
}

// The rack A B A C and the three controls; a panel covers the C key.
void buildLevel() {
    Object* canvas = createCanvas("Level");
    const char* letters[] = {"A", "B", "a", "C"};
    for (int i = 0; i < 4; ++i)
        control(canvas, "Key" + std::to_string(i), letters[i], {-450.0f + 300 * i, 0}, true);
    control(canvas, "ClearButton", "clear", {-300, -400}, false);
    control(canvas, "SubmitButton", "submit", {0, -400}, false);
    control(canvas, "MixButton", "mix", {300, -400}, false);
    box(canvas, "Panel", {450, 0});
    Object* field = box(canvas, "Field", {0, 600});
    field->addComponent<InputField>();
}

class DesktopKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        presses = &presses_;
        Scenes::add("ClassicGame", buildLevel);
        Scenes::add("Elsewhere", buildLevel);
        lexitorn::installDesktopKeys(driver_.engine(), [this] { ++screenshots_; });
        ASSERT_TRUE(driver_.loadScene("ClassicGame"));
        driver_.step();
    }
    // Each letter as a keyboard gives it: the key, then its text.
    void type(const std::string& text) {
        for (char c : text) {
            driver_.keyDown(letterKey(c));
            driver_.typeText(std::string(1, c));
            driver_.step();
            driver_.keyUp(letterKey(c));
        }
        driver_.step();
    }
    void press(Key k) {
        driver_.keyDown(k);
        driver_.step();
        driver_.keyUp(k);
        driver_.step();
    }

    headless::Driver driver_;
    Presses presses_;
    int screenshots_ = 0;
};

TEST_F(DesktopKeys, LettersPressTheFirstActiveRackKeyShowingThem) {
    // Either case; the second A goes to the next key showing it; the covered C and a
    // letter on no key press nothing; text that comes without a key (an input method's)
    // presses nothing either.
    type("ab");
    type("A");
    type("cz");
    driver_.typeText("b");
    driver_.step();
    EXPECT_EQ(presses_, (Presses{"A", "B", "a"}));
    type("a");
    EXPECT_EQ(presses_.size(), 3u);  // both A keys are used

    press(Key::Backspace);
    press(Key::Enter);
    press(Key::Space);
    EXPECT_EQ(presses_, (Presses{"A", "B", "a", "clear", "submit", "mix"}));
    press(Key::F12);
    EXPECT_EQ(screenshots_, 1);
}

TEST_F(DesktopKeys, AFocusedFieldOrAnotherSceneKeepsTheKeysToThemselves) {
    driver_.engine().service<EventSystem>().setFocusedField(
        driver_.engine().find("Field")->getComponent<InputField>());
    type("ab");
    press(Key::Enter);
    EXPECT_TRUE(presses_.empty());

    ASSERT_TRUE(driver_.loadScene("Elsewhere"));
    driver_.step();
    type("ab");
    press(Key::Backspace);
    EXPECT_TRUE(presses_.empty());
    press(Key::F12);  // the screenshot key works everywhere
    EXPECT_EQ(screenshots_, 1);
}

TEST(ServerAddress, KeepsSchemeHostAndPortAndDropsATrailingSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8787", "http://127.0.0.1:8787"},
        {"https://game.example.org/", "https://game.example.org"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"http://localhost", "http://localhost"},
        {"ftp://example.org", nullptr},
        {"http://", nullptr},
        {"http://host:0", nullptr},
        {"http://host:65536", nullptr},
        {"http://host:80x", nullptr},
        {"http://host/path", nullptr},
        {"http://ho st", nullptr},
        {"http://[zz]:1", nullptr},
        {"127.0.0.1:8787", nullptr},
    };
    for (const auto& [url, base] : cases) {
        SCOPED_TRACE(url);
        const auto got = lexitorn::serverBaseAddress(url);
        if (base) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, base);
        } else {
            EXPECT_FALSE(got.has_value()) << *got;
        }
    }
}

}  // namespace
