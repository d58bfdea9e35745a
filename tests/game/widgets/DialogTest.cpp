/*
 * Opens message and input dialogs in a running engine and checks the texts they show, the buttons
 * they build, their animations and how they go away. Message texts travel through static strings
 * of dialogController, so what one dialog sets can show up in the next unless it is replaced. A
 * step after opening lets the window take those texts and build its buttons; a longer advance lets
 * it finish opening before a button is pressed. The answer comes back through a callback at the
 * end of the closing animation, and the tests record it to compare id and text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "game/widgets/DialogButtonScript.h"
#include "game/widgets/dialogButtonInputScript.h"
#include "game/widgets/inputDialogController.h"

namespace game::testing {
namespace {

using engine::Object;

// Gives the live buttons in child order, which the tests also use as button ids. Children already
// marked destroyed are skipped because they can still be listed under their parent. A null window
// or a missing holder gives an empty list, so check the size before indexing where buttons may be
// absent.
std::vector<Object*> buttonsOf(Object* window) {
    std::vector<Object*> out;
    Object* holder = window ? window->findChild("buttonHolder") : nullptr;
    if (holder)
        for (const auto& c : holder->children())
            if (!c->isDestroyed()) out.push_back(c.get());
    return out;
}

class DialogTest : public WidgetTest {
  protected:
    // The callback captures this fixture, so every dialog opened here reports into the same list.
    // A test that opens several has to clear the list in between.
    dialogController* open(std::vector<std::string> names) {
        DialogContent content;
        content.str = "Could not connect to the game.";
        content.str2 = "Retry?";
        content.str3 = "third line";
        content.buttonNames = std::move(names);
        content.onClick = [this](std::int32_t id) { clicked.push_back(id); };
        return openDialog(sceneObject(), content);
    }
    // A list rather than one value, so that a press reported twice would show as an extra entry.
    std::vector<std::int32_t> clicked;
};

TEST_F(DialogTest, FirstFrameShowsTheSharedTextsOverTextsSetEarlier) {
    dialogController::str = "shared one";
    dialogController::str2 = "shared two";
    dialogController::str3 = "shared three";
    // Instantiates the template directly, because openDialog would write its own content into the
    // shared strings.
    Object* root =
        instantiateOnTop(engine::Template::named(widgetTemplates::kDialog), sceneObject());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(sceneObject()->children().back().get(), root);
    auto* dc = root->findChild("DialogWindow")->getComponent<dialogController>();
    dc->setFontSize(40, 41, 42);
    // This changes the labels at once, but the first frame then overwrites them with the shared
    // strings. Callers who need their own text to last must set the shared strings.
    dc->setText("caller one", "caller two", "caller three");
    EXPECT_EQ(labelText(root, "Text"), "caller one");
    dc->setFontSize(56, 70, 56);

    d().step();
    EXPECT_TRUE(log().has("dialog controller start"));
    EXPECT_EQ(labelText(root, "Text"), "shared one");
    EXPECT_EQ(labelText(root, "Text2"), "shared two");
    EXPECT_EQ(labelText(root, "Text3"), "shared three");
    const int sizes[] = {56, 70, 56};
    const char* names[] = {"Text", "Text2", "Text3"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(root->findInChildren(names[i])->getComponent<engine::ui::Text>()->fontSize(),
                  sizes[i]);
}

TEST_F(DialogTest, ACallerMaySetOnlyTheFirstTextAndKeepTheOtherTwo) {
    dialogController::str = "old one";
    dialogController::str2 = "kept two";
    dialogController::str3 = "kept three";
    DialogContent content;
    content.str = "Not enough coins";
    // An explicit nullopt means keep the shared string. Leaving the fields unassigned is
    // different: they then clear the old text.
    content.str2 = content.str3 = std::nullopt;
    content.buttonNames = {"OK"};
    // openDialog returns the controller on the window; the parent of that window is the root of
    // the whole dialog.
    Object* root = openDialog(sceneObject(), content)->object().parent();
    d().step();
    EXPECT_EQ(dialogController::str, "Not enough coins");
    EXPECT_EQ(dialogController::str2, "kept two");
    EXPECT_EQ(dialogController::str3, "kept three");
    EXPECT_EQ(labelText(root, "Text"), "Not enough coins");
    EXPECT_EQ(labelText(root, "Text2"), "kept two");
    EXPECT_EQ(labelText(root, "Text3"), "kept three");
    // An empty text is a text: it replaces the shared one.
    content.str2 = "";
    // No step follows, since openDialog writes the shared strings immediately and not on the first
    // frame.
    openDialog(sceneObject(), content);
    EXPECT_EQ(dialogController::str2, "");
}

TEST_F(DialogTest, AUseThatNamesFewerTextsShowsNothingOfTheDialogBefore) {
    dialogController::str = "Be Ready!";
    dialogController::str2 = "0";
    dialogController::str3 = "seconds";
    struct Case {
        // Here nullopt means that the test leaves the content field untouched; it is not passed on
        // to the dialog.
        std::optional<std::string> str2;
        const char* shown2;
    };
    // The first case must show an empty second line and not the "0" left from before; the second
    // must show "Retry?". The third line is never given, so "seconds" must vanish in both.
    for (const Case& c : {Case{std::nullopt, ""}, Case{std::string("Retry?"), "Retry?"}}) {
        DialogContent content;
        content.str = "Connection failed";
        if (c.str2) content.str2 = *c.str2;  // else not given
        content.buttonNames = {"OK"};
        Object* root = openDialog(sceneObject(), content)->object().parent();
        d().step();
        EXPECT_EQ(labelText(root, "Text"), "Connection failed");
        EXPECT_EQ(labelText(root, "Text2"), c.shown2);
        EXPECT_EQ(labelText(root, "Text3"), "");
    }
}

TEST_F(DialogTest, ADialogMovedAwayFromItsOwnerClosesWithIt) {
    for (const bool destroyOwner : {false, true}) {
        SCOPED_TRACE(destroyOwner ? "owner destroyed" : "owner inactive");
        Object* owner = engine::createObject("Owner", sceneObject());
        DialogContent content;
        content.str = "Not enough coins";
        content.buttonNames = {"OK"};
        bool told = false;
        content.onClick = [&](std::int32_t) { told = true; };
        Object* root = openDialog(owner, content)->object().parent();
        // After this move the owner is no longer an ancestor, so destroying or deactivating it
        // does not reach the dialog through the hierarchy. The dialog has to follow its owner by
        // other means.
        root->setParent(sceneObject(), true);  // drawn over more than its owner
        d().step(2);
        // Guards the check below: the move alone must not close the dialog.
        ASSERT_FALSE(root->isDestroyed());
        if (destroyOwner)
            engine::destroy(owner);
        else
            owner->setActive(false);
        d().step(2);
        EXPECT_EQ(eng().find("Dialog"), nullptr);
        EXPECT_FALSE(told);  // no button closed it
    }
}

TEST_F(DialogTest, WindowWithOnlyTextShowsTheFirstSharedText) {
    // A window with one label and no places for the second and third texts. The button template is
    // set by hand because this window is built in code.
    engine::Template::add("OneLineDialog", [] {
        Object* root = engine::createObject("OneLineDialog");
        Object* w = engine::createObject("DialogWindow", root);
        engine::createObject("Text", w)->addComponent<engine::ui::Text>()->setText("template");
        engine::createObject("buttonHolder", w);
        w->addComponent<dialogController>()->buttonTemplate =
            engine::Template::named(widgetTemplates::kDialogButton);
        return root;
    });
    // Has no label called "Text", no button holder and no button template, so the controller must
    // cope with all three missing at once.
    engine::Template::add("NoTextDialog", [] {
        Object* root = engine::createObject("NoTextDialog");
        Object* w = engine::createObject("DialogWindow", root);
        engine::createObject("Label", w)->addComponent<engine::ui::Text>()->setText("template");
        w->addComponent<dialogController>();
        return root;
    });
    DialogContent content;
    content.str = "first";
    content.str2 = "second";
    content.buttonNames = {"OK"};
    Object* one = &openDialog(sceneObject(), content, "OneLineDialog")->object();
    Object* none = &openDialog(sceneObject(), content, "NoTextDialog")->object();
    d().step();
    EXPECT_EQ(labelText(one, "Text"), "first");
    EXPECT_EQ(labelText(none, "Label"), "template");
    EXPECT_EQ(log().errorCount(), 0);
    EXPECT_EQ(buttonsOf(one).size(), 1u);
}

TEST_F(DialogTest, WithoutButtonLabelsLogsAndStaysUntilItsOwnerRemovesIt) {
    dialogController* dc = open({});
    Object* root = dc->object().parent();
    d().step();
    // An empty list of names leads to this message, and no button is built.
    EXPECT_TRUE(log().has("BTN HOLDER NULL"));
    EXPECT_FALSE(log().contains("Adding button"));
    EXPECT_TRUE(buttonsOf(&dc->object()).empty());
    // Ten seconds is far longer than the animations, which shows that no timeout closes a dialog
    // without buttons.
    d().advance(10);
    EXPECT_FALSE(root->isDestroyed());
    engine::destroy(root);
    d().step();
    EXPECT_EQ(eng().find("Dialog"), nullptr);
}

TEST_F(DialogTest, OpensFromNinetyPercentWithButtonsInOrder) {
    dialogController* dc = open({"OK", "Retry", "Cancel"});
    Object& w = dc->object();
    d().step();
    // After one step the window is still at its starting scale; half a second later it has grown
    // from 0.9 to 1.
    EXPECT_FLOAT_EQ(w.localScale().x, 0.9f);
    const auto buttons = buttonsOf(&w);
    ASSERT_EQ(buttons.size(), 3u);
    const char* labels[] = {"OK", "Retry", "Cancel"};
    for (int i = 0; i < 3; ++i) {
        auto* s = buttons[i]->getComponent<DialogButtonScript>();
        EXPECT_EQ(s->getId(), i);
        EXPECT_EQ(s->getText(), labels[i]);
        EXPECT_EQ(labelText(buttons[i], "Text"), labels[i]);
        EXPECT_EQ(buttons[i]->localScale(), engine::Vec3(1, 1, 1));
        EXPECT_TRUE(log().has(std::string("Adding button ") + labels[i]));
    }
    // Laid out left to right without overlapping.
    EXPECT_LT(buttons[0]->localPosition().x + 150, buttons[1]->localPosition().x - 150 + 1);
    d().advance(0.5);
    EXPECT_FLOAT_EQ(w.localScale().x, 1.0f);
}

// Button i reports i and removes the whole dialog once the closing animation has ended.
TEST_F(DialogTest, ButtonReportsItsIndexAndRemovesTheDialogAfterClosing) {
    createSoundManager();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        clicked.clear();
        audio().clear();
        dialogController* dc = open({"A", "B", "C"});
        // Weak references are taken before the press, because the raw pointers dangle once the
        // dialog is removed.
        auto wref = dc->refAs<dialogController>();
        Object* root = dc->object().parent();
        auto rootRef = root->ref();
        d().advance(0.6);  // fully open
        Object* button = buttonsOf(&dc->object())[i];
        if (i == 1)
            tapOn(button);  // a real press on the screen
        else
            ASSERT_TRUE(button->getComponent<engine::ui::Button>()->click());
        EXPECT_EQ(plays("buttonClick"), 1);
        // A second press while it closes changes nothing.
        buttonsOf(&dc->object())[0]->getComponent<engine::ui::Button>()->click();
        // At 0.4 seconds the window is still shrinking and nothing has been reported. By 0.6 the
        // callback has run and the dialog is gone, so game code must not expect an answer at the
        // moment of the press.
        d().advance(0.4);
        EXPECT_TRUE(clicked.empty());
        ASSERT_TRUE(rootRef.alive());
        EXPECT_LT(dc->object().localScale().x, 1.0f);
        d().advance(0.2);
        // Exactly one entry: for i = 2 the list is {2}, not {2, 0}, although button 0 was pressed
        // during closing.
        EXPECT_EQ(clicked, std::vector<std::int32_t>{i});
        EXPECT_TRUE(log().has("Clicked button id " + std::to_string(i)));
        EXPECT_FALSE(rootRef.alive());
        EXPECT_FALSE(wref.alive());
        EXPECT_EQ(plays("buttonClick"), 1);
    }
}

TEST_F(DialogTest, SharedTextsStayForTheNextDialog) {
    dialogController::str2 = "left over";
    Object* root =
        instantiateOnTop(engine::Template::named(widgetTemplates::kDialog), sceneObject());
    // Set after the dialog exists but before its first step, and still shown, because the strings
    // are read on the first frame.
    dialogController::str = "only the first";
    d().step();
    EXPECT_EQ(labelText(root, "Text"), "only the first");
    EXPECT_EQ(labelText(root, "Text2"), "left over");
}

// ---------------------------------------------------------------- input dialog

class InputDialogTest : public WidgetTest {
  protected:
    struct Result {
        std::int32_t id;
        std::string text;
    };
    // Empty until the callback runs, which tells "not answered" apart from an answer with empty
    // text, as in the case of "" with button 1.
    std::optional<Result> result;
};

TEST_F(InputDialogTest, ThreeCharacterRuleAndTheExemptionOfButtonOne) {
    createSoundManager();
    struct Case {
        std::string entry;
        std::int32_t button;
        bool closes;
    };
    // One code point, but four bytes in UTF-8 and two units in UTF-16.
    const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600, outside the BMP
    // The entries separate the ways of counting. Two accented letters take four bytes yet are
    // refused, so bytes do not count; the emoji plus a letter is two code points yet passes, so
    // UTF-16 units do. Button 1 closes whatever the length.
    const Case cases[] = {
        {"", 0, false},
        {"ab", 0, false},
        {"\xC3\xA9\xC3\xA9", 0, false},  // 2 chars, 4 bytes
        {"", 1, true},
        {"ab", 1, true},
        {"abc", 0, true},
        {"\xC3\xA9t\xC3\xA9", 0, true},  // 3 chars
        {kGrin + "a", 0, true},          // an emoji and a letter: 3 UTF-16 units
        {kGrin, 0, false},               // 2 units
        {"abcd", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry + " / button " + std::to_string(c.button));
        result.reset();
        audio().clear();
        inputDialogController* ic =
            openInputDialog(sceneObject(), [this](std::int32_t id, const std::string& t) {
                result = Result{id, t};
            });
        ASSERT_NE(ic, nullptr);
        Object* root = ic->object().parent();
        // The window is watched apart from the root, because closing removes the window and leaves
        // the root to the caller.
        auto windowRef = ic->object().ref();
        d().advance(0.6);
        const auto buttons = buttonsOf(&ic->object());
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0]->getComponent<dialogButtonInputScript>()->getText(), "OK");
        EXPECT_EQ(buttons[1]->getComponent<dialogButtonInputScript>()->getText(), "Cancel");
        ic->inp->setText(c.entry);
        Object& warning = ic->warning->object();
        buttons[c.button]->getComponent<engine::ui::Button>()->click();
        EXPECT_EQ(plays("buttonClick"), 0);  // the input dialog plays no click
        if (c.closes) {
            d().advance(0.5);
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->id, c.button);
            EXPECT_EQ(result->text, c.entry);
            // The answer arrives before the window is gone; one more step completes the removal.
            d().step();
            EXPECT_FALSE(windowRef.alive());
            // The template's root object is left in place.
            ASSERT_FALSE(root->isDestroyed());
            engine::destroy(root);
        } else {
            // A refused press enlarges the warning at once, and it then settles back to 1 while
            // the window stays open at full size.
            EXPECT_FLOAT_EQ(warning.localScale().x, 1.2f);
            d().advance(1.0);
            EXPECT_FALSE(result.has_value());
            ASSERT_TRUE(windowRef.alive());
            EXPECT_FLOAT_EQ(warning.localScale().x, 1.0f);
            EXPECT_FLOAT_EQ(ic->object().localScale().x, 1.0f);
            engine::destroy(root);
        }
        d().step();
    }
}

TEST_F(InputDialogTest, QuickRepeatedPressesLeaveTheWarningAtItsOwnSize) {
    inputDialogController* ic = openInputDialog(sceneObject(), {});
    d().advance(0.6);
    auto* ok = buttonsOf(&ic->object())[0]->getComponent<engine::ui::Button>();
    Object& warning = ic->warning->object();
    // Nothing is typed, so OK is refused each time. Presses 0.3 seconds apart may catch the
    // warning still enlarged; if a new animation took that size as its resting size, the warning
    // would end up larger than 1.
    for (int i = 0; i < 5; ++i) {
        ok->click();
        d().advance(0.3);
    }
    d().advance(1.0);
    EXPECT_FLOAT_EQ(warning.localScale().x, 1.0f);
}

TEST_F(InputDialogTest, TypingThroughTheDriverReachesTheCallback) {
    inputDialogController* ic =
        openInputDialog(sceneObject(), [this](std::int32_t id, const std::string& t) {
            result = Result{id, t};
        });
    d().advance(0.6);
    // The tap gives the field the focus, so that the typed text goes there.
    tapOn(&ic->inp->object());
    // Three characters in four UTF-8 bytes: just long enough for OK, and a check that non-ASCII
    // input reaches the callback unchanged.
    d().typeText("Zoë");
    d().step();
    EXPECT_EQ(ic->inputText(), "Zoë");
    tapOn(buttonsOf(&ic->object())[0]);
    d().advance(0.6);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->id, 0);
    EXPECT_EQ(result->text, "Zoë");
}

}  // namespace
}  // namespace game::testing
