/*
 * Builds every widget as a tree of engine objects in code and registers each builder under a
 * template name. The create and open functions at the end go the other way: they instantiate a
 * template by name, find its controller, fill in the caller's content and return the controller,
 * or null after logging an error. registerWidgetTemplates has to run before any of them, because
 * an unknown name yields null. The two halves are tied together by child names such as
 * "DialogWindow", "Title" and "Text", so a rename in a builder must be repeated where that child
 * is looked up.
 */
#include "game/widgets/Templates.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/state/Globals.h"
#include "game/widgets/AudioSource.h"
#include "game/widgets/DialogButtonScript.h"
#include "game/widgets/Palette.h"
#include "game/widgets/RowLayout.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/dialogButtonInputScript.h"
#include "game/widgets/popupScreenController.h"
#include "game/widgets/soundBtnController.h"
#include "game/widgets/topinfoController.h"
#include "game/widgets/waitTimerController.h"

namespace game {

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Color;
namespace palette = game::palette;

// Far larger than any screen: the dimmer behind a modal window covers everything whatever
// the parent's rectangle is, and catches the presses meant for what lies below.
constexpr Vec2 kDimmerSize{8000, 8000};
// The longest button caption (in letters) that a dialog button of its own width holds.
constexpr std::size_t kShortCaption = 8;

// Common base of the visible widgets. The position is local to the parent, and a null parent makes
// a root, which is what the template builders want.
Object* uiObject(std::string name, Object* parent, Vec2 size, Vec3 position = {}) {
    Object* o = engine::createObject(std::move(name), parent);
    auto& rt = engine::ui::rectTransformOf(*o);
    rt.setSizeDelta(size);
    o->setLocalPosition(position);
    return o;
}

// The sprite is drawn in white for exactly this size and the colour is put on the image. A later
// change of the rectangle alone would leave a sprite made for the old size, which is why
// resizeButton makes a new one.
engine::ui::Image* addPanel(Object* o, Vec2 size, Color color, float shadow = 0.25f) {
    auto* img = o->addComponent<engine::ui::Image>();
    img->setSprite(
        engine::ui::Sprite::roundedRect(size, 0.18f, palette::white, shadow).named("panel"));
    img->setColor(color);
    return img;
}

// The label gets a child object of its own, and `name` is the key by which findChild reaches it
// later. The returned component lets a builder hand the label straight to a controller.
engine::ui::Text* addLabel(Object* parent, std::string name, std::string text, Vec2 size,
                           Vec3 position, int fontSize, Color color, bool bold = false) {
    Object* o = uiObject(std::move(name), parent, size, position);
    auto* t = o->addComponent<engine::ui::Text>();
    t->setText(std::move(text));
    t->setFontSize(fontSize);
    t->setColor(color);
    t->setFontStyle(bold ? engine::ui::FontStyle::Bold : engine::ui::FontStyle::Normal);
    return t;
}

// A rounded amber button with a centred label in its child "Text".
Object* makeButton(std::string name, Object* parent, Vec2 size, Vec3 position,
                   const std::string& label, Color color = palette::accent, int fontSize = 56) {
    Object* b = uiObject(std::move(name), parent, size, position);
    // A shadow of 0.3 instead of the panel default; resizeButton repeats this value and the 0.18
    // of addPanel, so change them together or resized buttons will look different.
    addPanel(b, size, color, 0.3f);
    b->addComponent<engine::ui::Button>();
    // Leaves 10 units free on each side: a 300 by 150 button gets a 280 by 130 label. resizeButton
    // relies on both the child name and this inset.
    addLabel(b, "Text", label, {size.x - 20, size.y - 20}, {}, fontSize, palette::onAccent, true);
    return b;
}

// Made without a parent because it serves in two ways: buildDialog uses it as the root of the
// whole dialog, while buildInputDialog moves it into the window.
Object* makeDimmer(std::string name) {
    Object* root = uiObject(std::move(name), nullptr, kDimmerSize);
    auto* dim = root->addComponent<engine::ui::Image>();
    dim->setSprite(engine::ui::Sprite::plain(kDimmerSize, palette::white).named("dimmer"));
    dim->setColor(palette::black.withAlpha(0.55f));
    return root;
}

// The caption stays empty here. Dialogs reach this template through dialogController's
// buttonTemplate, set in buildDialog, and 300 by 150 is only the starting size, since the row may
// widen the button.
Object* buildDialogButton() {
    Object* b =
        makeButton(std::string(widgetTemplates::kDialogButton), nullptr, {300, 150}, {}, "");
    b->addComponent<DialogButtonScript>();
    return b;
}

// Same face as the dialog button but with another script, so it needs a template of its own, which
// buildInputDialog puts into its controller's buttonTemplate.
Object* buildInputDialogButton() {
    Object* b =
        makeButton(std::string(widgetTemplates::kInputDialogButton), nullptr, {300, 150}, {}, "");
    b->addComponent<dialogButtonInputScript>();
    return b;
}

// The dialog window: a panel with "Text" (and "Text2", "Text3" when `threeTexts`) and the
// button row. With one text, that text takes the room of all three.
Object* buildDialog(std::string_view name, bool threeTexts) {
    // The dimmer itself is the root, so whatever removes or hides the root takes the dimmer and
    // the window together.
    Object* root = makeDimmer(std::string(name));
    const Vec2 size{1100, 1000};
    Object* window = uiObject("DialogWindow", root, size);
    addPanel(window, size, palette::panel);
    const Color ink = palette::backgroundTop;
    // Measured from the window's centre, the three texts span y 440 to 240, 240 to -60 and -75 to
    // -225, and the button row spans -240 to -400. A taller text therefore has to take its room
    // from a neighbour.
    if (threeTexts) {
        // The middle text gets the most room: the longest uses put a paragraph there.
        addLabel(window, "Text", "", {1000, 200}, {0, 340}, 56, ink);
        addLabel(window, "Text2", "", {1000, 300}, {0, 90}, 70, ink, true);
        addLabel(window, "Text3", "", {1000, 150}, {0, -150}, 56, ink);
    } else {
        addLabel(window, "Text", "", {1000, 560}, {0, 150}, 56, ink);
    }
    // Clear of the panel's rounded corners; captions longer than a short word share the row
    // in wide buttons.
    Object* holder = uiObject("buttonHolder", window, {1000, 160}, {0, -320});
    // One caption of 9 letters switches the whole row to equal shares; with 8 letters or fewer in
    // each caption the buttons keep their own widths.
    holder->addComponent<RowLayout>()->shareFromLetters = kShortCaption;
    auto* dc = window->addComponent<dialogController>();
    dc->buttonTemplate = engine::Template::named(widgetTemplates::kDialogButton);
    return root;
}

Object* buildInputDialog() {
    // The root only holds the window: the window removes itself when it closes and leaves
    // the root in place, so the dimmer that takes the presses is the window's first child.
    Object* root = uiObject(std::string(widgetTemplates::kInputDialog), nullptr, kDimmerSize);
    const Vec2 size{1100, 950};
    Object* window = uiObject("DialogWindow", root, size);
    // Has to be added before the panel and the labels: later siblings are drawn on top, so a
    // dimmer added after them would cover them and take their presses.
    makeDimmer("Dimmer")->setParent(window, false);
    // The panel is a child and not an image on the window itself, because the window's own image
    // would be drawn behind all its children and so behind the dimmer.
    addPanel(uiObject("Panel", window, size), size, palette::panel);
    const Color ink = palette::backgroundTop;
    addLabel(window, "Title", Globals.chgNickNameTxt, {1000, 150}, {0, 330}, 70, ink, true);

    const Vec2 fieldSize{900, 160};
    Object* fieldObj = uiObject("InputField", window, fieldSize, {0, 120});
    auto* fieldBack = addPanel(fieldObj, fieldSize, palette::white, 0.15f);
    fieldBack->setRaycastTarget(true);
    auto* field = fieldObj->addComponent<engine::ui::InputField>();
    auto* text = addLabel(fieldObj, "Text", "", {860, 140}, {}, 64, ink, true);
    // Same rectangle and font size as the typed text, so the hint stands where the player's
    // letters will appear.
    auto* placeholder =
        addLabel(fieldObj, "Placeholder", Globals.nickTxt, {860, 140}, {}, 64, palette::mutedText);
    field->setTextComponent(text);
    field->setPlaceholder(placeholder);
    field->setCharacterLimit(12);

    auto* warning = addLabel(window, "Warning", Globals.chgNickNameMsgTxt, {1000, 120}, {0, -60},
                             48, palette::danger);
    Object* holder = uiObject("buttonHolder", window, {1000, 160}, {0, -300});
    // shareFromLetters stays 0, so the buttons keep their widths: two of 300 with a gap of 40 take
    // 640 of the row's 1000 units.
    holder->addComponent<RowLayout>();

    auto* ic = window->addComponent<inputDialogController>();
    ic->buttonTemplate = engine::Template::named(widgetTemplates::kInputDialogButton);
    ic->inp = field->refAs<engine::ui::InputField>();
    ic->btnHolder = holder->ref();
    ic->warning = warning->refAs<engine::ui::Text>();
    // The place in this list is the button's index, and callers count on 0 for OK and 1 for
    // Cancel, so the order must not change.
    ic->buttonNames = {Globals.okTxt, Globals.cancelTxt};
    return root;
}

// Makes both banner templates. Without a header `h` stays empty and the message gets 240 of the
// 280 units of height.
Object* buildBanner(bool withHeader) {
    const std::string name(withHeader ? widgetTemplates::kTopInfoHeader
                                      : widgetTemplates::kTopInfo);
    const Vec2 size{1180, withHeader ? 360.0f : 280.0f};
    // The start position is shared with buildWaitPanel, so a change of kHiddenY moves both
    // widgets.
    Object* root = uiObject(name, nullptr, size, {0, topinfoController::kHiddenY, 0});
    addPanel(root, size, palette::panel);
    auto* c = root->addComponent<topinfoController>();
    const Color ink = palette::backgroundTop;
    const float textWidth = 1100;
    if (withHeader) {
        Object* header = uiObject("Header", root, {textWidth, 120}, {0, 100});
        addLabel(header, "Text", "", {textWidth, 120}, {}, 64, palette::letterGreen, true);
        c->h = header->ref();
        Object* message = uiObject("Message", root, {textWidth, 200}, {0, -50});
        addLabel(message, "Text", "", {textWidth, 200}, {}, 56, ink);
        c->t = message->ref();
    } else {
        Object* message = uiObject("Message", root, {textWidth, 240}, {});
        addLabel(message, "Text", "", {textWidth, 240}, {}, 56, ink);
        c->t = message->ref();
    }
    // The button sits at the right end; hidden until a caller gives it a job.
    Object* button =
        makeButton("Button", root, {240, 140}, {420, 0, 0}, Globals.okTxt, palette::accent, 48);
    button->setActive(false);
    // Neither lookup is checked for null; this holds because makeButton gives each button a child
    // "Text" with a Text component.
    c->btnText =
        button->findChild("Text")->getComponent<engine::ui::Text>()->refAs<engine::ui::Text>();
    engine::ui::bindClick(*button->getComponent<engine::ui::Button>(), *c,
                          &topinfoController::buttonClicked);
    return root;
}

// Has no dimmer, unlike the dialogs, so the panel covers only its own 1100 by 1300 units. Title
// and text are left empty for createPopup, which finds them by these names.
Object* buildPopup() {
    const Vec2 size{1100, 1300};
    Object* root = uiObject(std::string(widgetTemplates::kPopupPanel), nullptr, size);
    addPanel(root, size, palette::panel);
    auto* pc = root->addComponent<popupScreenController>();
    const Color ink = palette::backgroundTop;
    addLabel(root, "Title", "", {1000, 150}, {0, 500}, 72, ink, true);
    addLabel(root, "Text", "", {1000, 700}, {0, 60}, 56, ink);
    Object* exit = makeButton("btnExit", root, {400, 150}, {0, -470}, Globals.exitTxt);
    engine::ui::bindClick(*exit->getComponent<engine::ui::Button>(), *pc,
                          &popupScreenController::btnExitClick);
    return root;
}

Object* buildWaitPanel() {
    const Vec2 size{1100, 420};
    // Waits above the screen until show() slides it down.
    Object* root = uiObject(std::string(widgetTemplates::kWaitPanel), nullptr, size,
                            {0, topinfoController::kHiddenY, 0});
    addPanel(root, size, palette::panel);
    root->addComponent<waitTimerController>();
    const Color ink = palette::backgroundTop;
    // Only a default message: createWaitPanel replaces it with the caller's text.
    addLabel(root, "Text", Globals.msgWaitTxt, {1000, 180}, {0, 90}, 56, ink);
    addLabel(root, "TimerText", "", {600, 150}, {0, -100}, 96, palette::letterPurple, true);
    return root;
}

// Two complete buttons lie on the same spot and both are still active when the builder returns.
// Which one shows is left to the controller, which gets a reference to each.
Object* buildSoundButton() {
    const Vec2 size{320, 150};
    Object* root = uiObject(std::string(widgetTemplates::kSoundButton), nullptr, size);
    Object* on = makeButton("SoundOn", root, size, {}, Globals.sndonTxt, palette::accent, 48);
    Object* off = makeButton("SoundOff", root, size, {}, Globals.sndoffTxt, palette::mutedText, 48);
    auto* sc = root->addComponent<soundBtnController>();
    sc->onButton = on->ref();
    sc->offButton = off->ref();
    return root;
}

// The Text sits on the root itself and is bound by reference, so createTimer can rename the object
// without losing the label. A timer with no label bound logs an error at each step of its
// countdown.
Object* buildTimerLabel() {
    Object* root = uiObject(std::string(widgetTemplates::kTimerLabel), nullptr, {320, 120});
    auto* label = root->addComponent<engine::ui::Text>();
    label->setFontSize(72);
    label->setFontStyle(engine::ui::FontStyle::Bold);
    label->setColor(palette::white);
    auto* timer = root->addComponent<TimerController>();
    timer->setTimerLabel(label);
    return root;
}

// Uses createObject directly, as a sound player needs no rectangle. The AudioSource goes on the
// same object because the player uses its own object's source unless efxSource is set.
Object* buildSoundManager() {
    Object* root = engine::createObject(std::string(widgetTemplates::kSoundManager));
    root->addComponent<AudioSource>();
    root->addComponent<SoundManager>();
    return root;
}

}  // namespace

void registerWidgetTemplates() {
    using engine::Template;
    namespace t = widgetTemplates;
    // The buttons first: the dialog builders look their button templates up by name.
    Template::add(std::string(t::kDialogButton), buildDialogButton);
    Template::add(std::string(t::kInputDialogButton), buildInputDialogButton);
    // The lambdas fix the arguments of builders that make two variants. The name passed on should
    // equal the registered one, since it becomes the root's name and appears in controllerOn's
    // error lines.
    Template::add(std::string(t::kDialog), [] { return buildDialog(t::kDialog, true); });
    Template::add(std::string(t::kMessageDialog),
                  [] { return buildDialog(t::kMessageDialog, false); });
    Template::add(std::string(t::kInputDialog), buildInputDialog);
    Template::add(std::string(t::kTopInfo), [] { return buildBanner(false); });
    Template::add(std::string(t::kTopInfoHeader), [] { return buildBanner(true); });
    Template::add(std::string(t::kPopupPanel), buildPopup);
    Template::add(std::string(t::kWaitPanel), buildWaitPanel);
    Template::add(std::string(t::kSoundButton), buildSoundButton);
    Template::add(std::string(t::kTimerLabel), buildTimerLabel);
    Template::add(std::string(t::kSoundManager), buildSoundManager);
}

engine::Object* instantiateOnTop(const engine::Template& t, engine::Object* parent) {
    engine::Object* o = t.instantiate(parent, false);
    // A null result is passed on as it is, so callers have one value to check.
    if (o) o->setAsLastSibling();
    return o;
}

namespace {

// Checks the template first so that the log names the missing widget. The null it returns goes
// through controllerOn without a second error line.
Object* instantiateNamed(std::string_view name, Object* parent) {
    engine::Template t = engine::Template::named(name);
    if (!t.valid()) {
        engine::log::error("widget template \"" + std::string(name) + "\" is not registered");
        return nullptr;
    }
    return instantiateOnTop(t, parent);
}

// Finds the controller on the named child, or on the root itself when `child` is empty. A non-null
// result also proves that `root` is not null, and the callers use `root` on that ground. `what`
// serves only the error text.
template <class C>
C* controllerOn(Object* root, std::string_view child, std::string_view what) {
    if (!root) return nullptr;
    Object* o = child.empty() ? root : root->findChild(child);
    C* c = o ? o->getComponent<C>() : nullptr;
    if (!c) {
        engine::log::error("\"" + root->name() + "\" has no " + std::string(what));
        // The caller receives only null and could not remove the instance itself, so the
        // incomplete widget is destroyed here, after the log line has read its name.
        engine::destroy(root);
    }
    return c;
}

}  // namespace

dialogController* openDialog(engine::Object* parent, const DialogContent& content,
                             std::string_view templateName) {
    Object* root = instantiateNamed(templateName, parent);
    auto* dc = controllerOn<dialogController>(root, "DialogWindow", "dialog window");
    if (!dc) return nullptr;
    // The texts are static, one set for all dialogs, and the latest call wins. They are written
    // only once the window is found, so a failed call leaves them alone. An untouched field of
    // DialogContent holds an empty string and clears its line, while std::nullopt skips the write
    // and keeps the earlier text.
    if (content.str) dialogController::str = *content.str;
    if (content.str2) dialogController::str2 = *content.str2;
    if (content.str3) dialogController::str3 = *content.str3;
    dc->setFontSize(content.fontsize1, content.fontsize2, content.fontsize3);
    dc->setButtonNames(content.buttonNames);
    dc->setDelegate(content.onClick);
    dc->setOwner(parent);
    // Comes after the setters, so a root that was inactive becomes active with its content already
    // in place.
    root->setActive(true);
    return dc;
}

inputDialogController* openInputDialog(engine::Object* parent,
                                       inputDialogController::onClick onClick,
                                       std::string_view templateName) {
    Object* root = instantiateNamed(templateName, parent);
    auto* ic = controllerOn<inputDialogController>(root, "DialogWindow", "input dialog window");
    if (!ic) return nullptr;
    // When the window could not be made, this is never reached and the callback is dropped
    // uncalled, so the caller has to act on the null result.
    ic->setDelegate(std::move(onClick));
    return ic;
}

topinfoController* createBanner(engine::Object* parent, bool withHeader) {
    Object* root = instantiateNamed(
        withHeader ? widgetTemplates::kTopInfoHeader : widgetTemplates::kTopInfo, parent);
    // The empty child name makes controllerOn search the root, where buildBanner puts the
    // controller. The message is still empty at this point; the caller sets it before showing the
    // banner.
    return controllerOn<topinfoController>(root, "", "banner");
}

popupScreenController* createPopup(engine::Object* parent, const std::string& title,
                                   const std::string& text) {
    Object* root = instantiateNamed(widgetTemplates::kPopupPanel, parent);
    auto* pc = controllerOn<popupScreenController>(root, "", "popup");
    if (!pc) return nullptr;
    // A missing label is skipped and the popup is still returned; only a missing controller counts
    // as failure.
    if (Object* o = root->findChild("Title"))
        if (auto* l = o->getComponent<engine::ui::Text>()) l->setText(title);
    if (Object* o = root->findChild("Text"))
        if (auto* l = o->getComponent<engine::ui::Text>()) l->setText(text);
    return pc;
}

waitTimerController* createWaitPanel(engine::Object* parent, const std::string& text) {
    Object* root = instantiateNamed(widgetTemplates::kWaitPanel, parent);
    auto* wc = controllerOn<waitTimerController>(root, "", "wait panel");
    if (!wc) return nullptr;
    // Overwrites the builder's default message even when `text` is empty.
    if (Object* o = root->findChild("Text"))
        if (auto* l = o->getComponent<engine::ui::Text>()) l->setText(text);
    return wc;
}

TimerController* createTimer(engine::Object* parent, std::string name) {
    Object* root = instantiateNamed(widgetTemplates::kTimerLabel, parent);
    auto* tc = controllerOn<TimerController>(root, "", "countdown");
    // Renamed only when the controller was found: otherwise the root is null or already marked for
    // destruction by controllerOn.
    if (tc) root->setName(std::move(name));
    return tc;
}

soundBtnController* createSoundButton(engine::Object* parent, std::optional<engine::Vec2> size) {
    Object* root = instantiateNamed(widgetTemplates::kSoundButton, parent);
    auto* sc = controllerOn<soundBtnController>(root, "", "sound button");
    // Without a size the button keeps the builder's 320 by 150.
    if (sc && size) {
        engine::ui::rectTransformOf(*root).setSizeDelta(*size);
        // Both faces are resized, not just the visible one, or the button would change size when
        // the sound is switched.
        for (const char* face : {"SoundOn", "SoundOff"})
            if (Object* b = root->findChild(face)) resizeButton(*b, *size);
    }
    return sc;
}

// Makes a new face sprite for the size instead of stretching the old one, and leaves the image's
// colour as it was. A size of 480 by 160 gives a 460 by 140 label; both sides must be above 20 for
// the label to have any room. A button without an image or a "Text" child just skips that step.
void resizeButton(engine::Object& button, engine::Vec2 size) {
    engine::ui::rectTransformOf(button).setSizeDelta(size);
    if (auto* face = button.getComponent<engine::ui::Image>())
        face->setSprite(
            engine::ui::Sprite::roundedRect(size, 0.18f, palette::white, 0.3f).named("panel"));
    if (Object* text = button.findChild("Text"))
        engine::ui::rectTransformOf(*text).setSizeDelta({size.x - 20, size.y - 20});
}

SoundManager* createSoundManager() {
    // The returned object is ignored on purpose: when a player already lives, the new copy
    // destroys itself, and the one to hand out is the instance. For the same reason a failed
    // instantiation still returns an earlier player.
    instantiateNamed(widgetTemplates::kSoundManager, nullptr);
    return SoundManager::instance.get();
}

}  // namespace game
