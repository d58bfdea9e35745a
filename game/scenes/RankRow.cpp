/*
 * Builds an empty rank row out of SceneKit nodes and leaves a reference to its parts in the row's
 * listitemRankController, so that a list can fill it later through those fields alone. The place
 * number and the three medals share one spot at the left edge, the name follows, and the points
 * are aligned to the right edge. The medals start inactive and the texts empty, so a fresh row
 * shows just its background.
 */
#include "game/scenes/RankRow.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/SceneKit.h"
#include "game/widgets/ContentFillerRank.h"
#include "game/widgets/Palette.h"
#include "game/widgets/listitemRankController.h"

namespace game::scenes {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using engine::Ref;

engine::Object* buildRankRow(const std::string& templateName, engine::Vec2 size,
                             bool backgroundChild) {
    const ui::Color kSilver = ui::Color::hex(0xC9CED6);
    const ui::Color kBronze = ui::Color::hex(0xC98A4B);
    constexpr float kNameWidth = 580;

    Object* row = engine::createObject(templateName);
    ui::rectTransformOf(*row).setSizeDelta(size);
    auto* rankRow = row->addComponent<listitemRankController>();
    rankRow->bg_sprites = {ui::Sprite::roundedRect(size, 0.3f, pal::panel, 0.2f),
                           ui::Sprite::roundedRect(size, 0.3f, pal::accent, 0.2f)};
    // Without the child, `bg` is the row itself: the image component and the texts then sit
    // directly on the object that holds the controller.
    Object* bg = backgroundChild ? node(row, "bg", {}, size) : row;
    rankRow->item = image(bg, rankRow->bg_sprites[0])->refAs<ui::Image>();

    // Positions count from the row's centre. In a row 1100 wide, `left` is -550, so the medals sit
    // at -470, the name runs from -380 to 200 and the points from 245 to 515, 35 short of the
    // right edge.
    const float left = -size.x / 2;
    const ui::Color discs[3] = {pal::accent, kSilver, kBronze};
    Ref<Object>* medals[3] = {&rankRow->medal1, &rankRow->medal2, &rankRow->medal3};
    for (int i = 0; i < 3; ++i) {
        Object* m = node(bg, "medal" + std::to_string(i + 1), {left + 80, 0, 0}, {86, 86});
        image(m, ui::Sprite::medal(86, discs[i], pal::danger));
        label(m, "Text", std::to_string(i + 1), {48, pal::onAccent, true}, {60, 60}, {0, 8, 0});
        m->setActive(false);
        *medals[i] = m->ref();
    }
    rankRow->rank =
        label(bg, "rank", "", {52, pal::letterPurple, true}, {140, 90}, {left + 80, 0, 0})
            ->refAs<ui::Text>();
    auto* name = label(bg, "namex", "", {54, pal::letterPurple, false, ui::TextAnchor::MiddleLeft},
                       {kNameWidth, 90}, {left + 170 + kNameWidth / 2, 0, 0});
    name->setWrap(false);
    rankRow->nameTxt = name->refAs<ui::Text>();
    auto* score = label(bg, "score", "",
                        {kRowPointsFontSize, pal::letterPurple, true, ui::TextAnchor::MiddleRight},
                        {270, 90}, {size.x / 2 - 35 - 135, 0, 0});
    score->setWrap(false);
    rankRow->pointsTxt = score->refAs<ui::Text>();
    return row;
}

}  // namespace game::scenes
