/*
 * Assembles the tutorial screen and hands its script the parts it works with. buildTutorialScene
 * first registers the templates, then creates the canvas with the script, and fills the script's
 * references while it adds the message panel, word rows, board, top bar and hand. The halo and
 * badge builders run through the template registry, whereas buildHand is called directly for a
 * single object. The words and the title come from Globals, which must be filled beforehand.
 */
#include "game/scenes/TutorialScene.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardLook.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/PracticeLayout.h"
#include "game/scenes/SceneKit.h"
#include "game/state/Globals.h"
#include "game/tutorial/TutorialSceneScript2020.h"
#include "game/widgets/Palette.h"
#include "game/widgets/Templates.h"

namespace game::scenes {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using engine::Template;
using engine::Vec2;
using tutorial::TutorialSceneScript2020;

namespace {

// An amber disc a little larger than a cell: behind the cell it rings it.
Object* buildHalo() {
    // The extra 44 units leave a ring 22 wide showing around the cell.
    const float d = board::look::kCellSize + 44;
    Object* halo = node(nullptr, std::string(kTutorialHaloTemplate), {}, {d, d});
    image(halo, ui::Sprite::circle(d, pal::accent));
    return halo;
}

// The cell's place in the word on a small disc at the cell's upper right.
Object* buildBadge() {
    Object* badge = node(nullptr, std::string(kTutorialBadgeTemplate), {70, 70, 0}, {76, 76});
    image(badge, ui::Sprite::circle(76, pal::backgroundTop, 0.2f));
    label(badge, "Text", "", {48, pal::accent, true}, {76, 76});
    return badge;
}

// A fingertip: a soft white disc with a firmer centre, never a pointer target.
Object* buildHand(Object* canvas) {
    // Three concentric discs of 170, 120 and 72 units, drawn at alpha 0.35, 0.55 and then plain
    // white, make the centre the firmest. The hand starts inactive and stays hidden until it is
    // activated through script->hand.
    Object* hand = node(canvas, "TutorialHand", {}, {170, 170});
    image(hand, ui::Sprite::circle(170, pal::accent.withAlpha(0.35f)));
    image(node(hand, "Touch", {}, {120, 120}),
          ui::Sprite::circle(120, pal::white.withAlpha(0.55f)));
    image(node(hand, "Tip", {}, {72, 72}), ui::Sprite::circle(72, pal::white, 0.35f));
    hand->setActive(false);
    return hand;
}

}  // namespace

void buildTutorialScene() {
    enablePointerEvents();
    registerBoardTemplates();
    // Both names are registered before Template::named asks for them below.
    Template::add(std::string(kTutorialHaloTemplate), buildHalo);
    Template::add(std::string(kTutorialBadgeTemplate), buildBadge);
    createSoundManager();

    Object* canvas = ui::createCanvas("TutorialCanvas");
    background(canvas);
    auto* script = canvas->addComponent<TutorialSceneScript2020>();
    script->haloTemplate = Template::named(kTutorialHaloTemplate);
    script->badgeTemplate = Template::named(kTutorialBadgeTemplate);

    constexpr Vec2 size{1180, 560};
    Object* panel = nodeTop(canvas, "MessagePanel", {632.5f, 560}, size);
    script->panelColor = pal::panel;
    script->wrongColor = board::look::mix(pal::panel, pal::danger, 0.55f);
    // The sprite is plain white so that the image colour alone decides what is seen; the script
    // can then switch between panelColor and wrongColor without a second sprite. Setting
    // panelColor here keeps the panel from starting out white.
    script->messagePanel =
        image(panel, ui::Sprite::roundedRect(size, 0.08f, ui::Color(1, 1, 1, 1), 0.25f))
            ->refAs<ui::Image>();
    script->messagePanel.get()->setColor(script->panelColor);
    script->messageText =
        label(panel, "Text", "", {68, pal::letterPurple, true}, {1080, 500})->refAs<ui::Text>();

    buildWordRows(canvas, Globals.wordsTutorialSelected, {632.5f, 955}, {1200, 150});
    Object* twist = nullptr;
    // The block returns its twist button through the pointer, which is dereferenced on the next
    // line, so buildBoardBlock has to set it.
    buildBoardBlock(canvas, &twist);
    script->twistButton = twist->ref();

    PracticeTopBar bar = buildPracticeTopBar(canvas, -1, Globals.msgTutorial, false);
    ui::bindClick(*bar.back->getComponent<ui::Button>(), *script,
                  &TutorialSceneScript2020::onBackClick);
    script->pointsText = bar.points;
    script->hand = buildHand(canvas)->ref();
}

}  // namespace game::scenes
