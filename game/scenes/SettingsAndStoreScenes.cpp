// The settings screen ("Settings2020") and the coin store ("Buy2020").
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/net/REST2020.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/StartScreens.h"
#include "game/start/BackKey.h"
#include "game/start/UIManagerScript.h"
#include "game/start/buySceneScript2020.h"
#include "game/start/settingsSceneScript2020.h"
#include "game/state/Globals.h"
#include "game/widgets/Palette.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/soundBtnController.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;

const ui::Color kCard = ui::Color(1, 1, 1, 0.12f);

// The note under the packs that stands for prices not there yet; it goes once all are in.
class PriceNote : public engine::Component {
  public:
    // A Ref and not a plain pointer, so `update` can tell when the note is gone. The component
    // itself sits on the canvas and not on the note, so it goes on running while the note is
    // hidden.
    engine::Ref<Object> note;
    void update() override {
        // One empty price is enough to keep the note up. The state is worked out anew on every
        // update, so the note would also come back if a price were emptied again.
        const bool missing = Globals.price100.empty() || Globals.price500.empty() ||
                             Globals.price1000.empty() || Globals.price5000.empty();
        if (Object* n = note.get()) n->setActive(missing);
    }
};

// The canvas of a small screen: background, a back button to the home screen (the settings
// screen binds its own), and the title.
Object* screenCanvas(const std::string& name, const std::string& title) {
    // The widget templates have to be registered before the builders below go on to
    // Template::named and createSoundButton, which is why both screens start here.
    enablePointerEvents();
    registerWidgetTemplates();
    createSoundManager();
    Object* canvas = ui::createCanvas(name);
    canvas->setTag("canvas");
    background(canvas);
    label(canvas, "Title", title, {96, pal::white, true}, {800, 160}, fromTop(632.5f, 170));
    return canvas;
}

// The last `true` in the style makes the button round, so the radius of 0.18 before it has no
// effect.
ui::Button* backButton(Object* canvas, std::function<void()> onClick) {
    return button(canvas, "backButton", "\u2190", fromTop(110, 170), {150, 150},
                  {pal::panel, pal::letterPurple, 80, 0.18f, true}, std::move(onClick));
}

// `y` is the centre of the card, measured from the top of the layout: the nickname card at 600
// with a height of 520 covers 340 to 860. Children are placed from the card's centre, y up.
Object* card(Object* canvas, std::string name, float y, float height) {
    Object* c = nodeTop(canvas, std::move(name), {632.5f, y}, {1100, height});
    image(c, ui::Sprite::roundedRect({1100, height}, 0.12f, kCard));
    return c;
}

}  // namespace

void buildSettingsScene() {
    Object* canvas = screenCanvas("Settings2020Canvas", "Settings");
    auto* rest = canvas->addComponent<REST2020>();
    auto* script = canvas->addComponent<settingsSceneScript2020>();
    // The script reaches the REST component through this reference, so the component is added to
    // the canvas first.
    script->rest = rest->refAs<REST2020>();
    script->inputDialogTemplate = engine::Template::named(widgetTemplates::kInputDialog);
    script->TopInfoWOHeaderTemplate = engine::Template::named(widgetTemplates::kTopInfo);
    script->TopInfoWithHeaderTemplate = engine::Template::named(widgetTemplates::kTopInfoHeader);
    // The click handlers capture this Ref and not `script`: a click that comes after the script is
    // gone plays its sound and does nothing more.
    const auto self = script->refAs<settingsSceneScript2020>();
    backButton(canvas, [self] {
        SoundManager::playIfPresent(&SoundManager::buttonClick);
        if (auto* s = self.get()) s->prevScene();
    });

    Object* nick = card(canvas, "NicknameCard", 600, 520);
    label(nick, "Caption", "Nickname", {52, pal::mutedText}, {1000, 80}, {0, 180, 0});
    // Starts empty; the script gets the text through `playername`. Wrapping is off, so a long
    // nickname stays on one line.
    auto* name = label(nick, "PlayerName", "", {84, pal::white, true}, {1000, 130}, {0, 60, 0});
    name->setWrap(false);
    script->playername = name->refAs<ui::Text>();
    button(nick, "ChangeNameButton", "Change nickname", {0, -140, 0}, {760, 170},
           {pal::accent, pal::onAccent, 60}, [self] {
               SoundManager::playIfPresent(&SoundManager::buttonClick);
               if (auto* s = self.get()) s->changeName();
           });

    Object* sound = card(canvas, "SoundCard", 1090, 300);
    label(sound, "Caption", "Sound effects", {56, pal::white, true, ui::TextAnchor::MiddleLeft},
          {560, 120}, {-230, 0, 0});
    // When no sound button can be made, the card stays with its caption alone.
    if (soundBtnController* switcher = createSoundButton(sound))
        switcher->object().setLocalPosition({330, 0, 0});
}

void buildBuyScene() {
    Object* canvas = screenCanvas("Buy2020Canvas", "Coin Store");
    auto* script = canvas->addComponent<buySceneScript2020>();
    // This handler captures nothing, as it loads the home screen by name and needs no script. Here
    // the button is also passed to bindBackKey, which the settings screen leaves out.
    bindBackKey(backButton(canvas, [] {
        SoundManager::playIfPresent(&SoundManager::buttonClick);
        UIManagerScript::loadScene("StartNew");
    }));
    label(canvas, "Subtitle", "Coins buy hints and extra time", {52, pal::mutedText}, {1100, 90},
          fromTop(632.5f, 320));

    // `price` points at the script's field for this pack, so the loop can store each new label in
    // the right one.
    struct Pack {
        const char* name;
        const char* coins;
        engine::Ref<ui::Text>* price;
    };
    // The order matters: the position in this table is the number passed to `buy`, so Pack100 is 0
    // and Pack5000 is 3. Moving a row changes which pack its button asks for.
    const Pack packs[] = {{"Pack100", "100 coins", &script->price100},
                          {"Pack500", "500 coins", &script->price500},
                          {"Pack1000", "1000 coins", &script->price1000},
                          {"Pack5000", "5000 coins", &script->price5000}};
    // The centres run 560, 870, 1180, 1490: steps of 310 with cards 260 high leave gaps of 50.
    // `size` is the index of the pack and also sets its stack, index 0 showing one coin and index
    // 3 four.
    float y = 560;
    int size = 0;
    for (const Pack& p : packs) {
        Object* c = card(canvas, p.name, y, 260);
        // More coins, a larger stack.
        for (int i = 0; i <= size; ++i) {
            // Each coin lies 16 to the right of and 12 above the one before; the fourth in the
            // largest stack is at {-407, 18}.
            Object* coin =
                node(c, "Coin" + std::to_string(i),
                     {-455.0f + static_cast<float>(i) * 16, -18.0f + static_cast<float>(i) * 12, 0},
                     {110, 110});
            image(coin, ui::Sprite::circle(110, pal::accent, 0.25f));
        }
        label(c, "Coins", p.coins, {68, pal::white, true, ui::TextAnchor::MiddleLeft}, {520, 120},
              {-10, 0, 0});
        // The price is the pack's buy button.
        const auto self = script->refAs<buySceneScript2020>();
        // `size` is captured by value, so each button keeps the index of its own pack while the
        // loop counts on. A reference would point at a local that is gone by the time of the
        // click.
        ui::Button* buy = button(c, "PriceTag", "", {370, 0, 0}, {280, 140},
                                 {pal::panel, pal::letterPurple, 56, 0.5f}, [self, size] {
                                     if (auto* s = self.get())
                                         s->buy(static_cast<std::size_t>(size));
                                 });
        // Relies on `button` making the child "Text" even with an empty caption. The lookup has to
        // come before the renaming.
        Object* priceLabel = buy->object().findChild("Text");
        priceLabel->setName("Price");
        auto* price = priceLabel->getComponent<ui::Text>();
        price->setWrap(false);
        *p.price = price->refAs<ui::Text>();
        y += 310;
        ++size;
    }
    // `y` has moved on to 1800 after four packs, so this note is centred at 1840 and the purchase
    // note at 1950. Another pack would push both down by 310.
    ui::Text* note = label(canvas, "Note", "Prices are shown once the store has answered.",
                           {48, pal::mutedText}, {1100, 130}, fromTop(632.5f, y + 40));
    canvas->addComponent<PriceNote>()->note = note->object().ref();
    ui::Text* purchase =
        label(canvas, "PurchaseNote", "", {48, pal::white}, {1100, 150}, fromTop(632.5f, y + 150));
    // The purchase note starts empty and is handed to the script, which can write to it through
    // `note`.
    script->note = purchase->refAs<ui::Text>();
}

}  // namespace game::scenes
