/*
 * Puts a "Words" button on an end screen and, on a click, opens a panel with the found count and
 * the scrolling word list. Each opening builds a new panel from LevelWordsFiller::levelRows() and
 * closing destroys it, so just the row template outlives it. The rows are first counted for the
 * heading, then moved into the filler, which feeds the recycling list view.
 */
#include "game/scenes/LevelWordsPanel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/RecyclingListView.h"
#include "game/board/BoardLook.h"
#include "game/classic/LevelWordsFiller.h"
#include "game/scenes/SceneKit.h"
#include "game/widgets/Palette.h"
#include "game/widgets/SoundManager.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using engine::Vec2;

constexpr const char* kRowTemplate = "LevelWordRow";
constexpr float kRowWidth = 1000, kRowHeight = 120, kRowSpacing = 12;
constexpr Vec2 kPanel{1140, 2300};

// Factory for the row template, hence the null parent. Word and kind start empty and the mark
// shows "not found"; the filler is given the two mark sprites to choose from.
Object* buildRow() {
    Object* row = node(nullptr, kRowTemplate, {}, {kRowWidth, kRowHeight});
    image(row, ui::Sprite::roundedRect({kRowWidth, kRowHeight}, 0.18f, pal::panel, 0.2f));
    // The x of -180 is replaced at the end of the function by -500 + 100 + 280 = -120, so the 560
    // wide label runs from -400 to 160, clear of the mark, which ends at -416.
    auto* word = label(row, "Text", "", {60, pal::letterPurple, true, ui::TextAnchor::MiddleLeft},
                       {560, 110}, {-180, 0, 0});
    word->setWrap(false);
    auto* kind = label(row, "Kind", "",
                       {48, pal::letterPurple.withAlpha(0.6f), false, ui::TextAnchor::MiddleRight},
                       {200, 100}, {210, 0, 0});
    kind->setWrap(false);
    Object* mark = node(row, "Image_ok", {-kRowWidth / 2 + 20 + 32, 0, 0}, {64, 64});
    image(mark, game::board::look::notFoundMark());
    button(row, "Button", "?", {kRowWidth / 2 - 70, 0, 0}, {90, 90},
           {pal::accent, pal::onAccent, 56, 0.18f, true});
    // The word's label starts right of the mark.
    row->findChild("Text")->setLocalPosition({-kRowWidth / 2 + 100 + 280, 0, 0});
    return row;
}

}  // namespace

void levelWordsButton(Object* canvas) {
    // The same check stands in openLevelWords, which can be called without this button having been
    // made.
    if (!engine::Template::named(kRowTemplate).valid())
        engine::Template::add(kRowTemplate, buildRow);
    const engine::Ref<Object> at = canvas->ref();
    button(canvas, "LevelWordsButton", "Words", fromTop(kLayoutWidth - 170, 110), {280, 130},
           {ui::Color(1, 1, 1, 0.16f), pal::white, 52}, [at] {
               SoundManager::playIfPresent(&SoundManager::buttonClick);
               if (Object* c = at.get()) openLevelWords(c);
           });
}

Object* openLevelWords(Object* canvas) {
    if (!engine::Template::named(kRowTemplate).valid())
        engine::Template::add(kRowTemplate, buildRow);
    // A dimmer over the whole screen that catches every press meant for what lies below.
    Object* root = node(canvas, "LevelWordsPanel", {}, {8000, 8000});
    image(root, ui::Sprite::plain({8000, 8000}, pal::black.withAlpha(0.55f)), true);
    // Puts the dimmer and its panel above what the canvas already holds; otherwise siblings could
    // be drawn over them.
    root->setAsLastSibling();
    Object* panel = node(root, "Panel", {0, -40, 0}, kPanel);
    image(panel, ui::Sprite::roundedRect(kPanel, 0.05f, pal::backgroundTop, 0.3f), true);

    std::vector<LevelWordsFiller::Row> rows = LevelWordsFiller::levelRows();
    label(panel, "Title", "Words of this level", {72, pal::accent, true}, {1000, 110},
          {0, kPanel.y / 2 - 90, 0});
    // The count and the total must be read before the rows are moved into the filler below.
    int found = 0;
    for (const auto& r : rows) found += r.found ? 1 : 0;
    label(panel, "FoundCount",
          "Found " + std::to_string(found) + " of " + std::to_string(rows.size()), {54, pal::white},
          {1000, 80}, {0, kPanel.y / 2 - 190, 0});

    // 2300 - 260 - 360 = 1680, which shows twelve full rows (12 * 132 - 12 = 1572) and part of a
    // thirteenth. The list ends at -780 and the close button begins at -845.
    const float listHeight = kPanel.y - 260 - 360;
    Object* viewport =
        node(panel, "list", {0, kPanel.y / 2 - 250 - listHeight / 2, 0}, {kRowWidth, listHeight});
    image(viewport, ui::Sprite::plain({kRowWidth, listHeight}, pal::clear), true);
    auto* filler = viewport->addComponent<LevelWordsFiller>();
    filler->listItemTemplate = engine::Template::named(kRowTemplate);
    filler->okSprite = game::board::look::foundMark();
    filler->nokSprite = game::board::look::notFoundMark();
    // The canvas, not the panel: whatever is parented here is no child of the panel and does not
    // go with it on closing.
    filler->cardParent = canvas->ref();
    filler->setRows(std::move(rows));
    auto* view = viewport->addComponent<ui::RecyclingListView>();
    view->rowHeight = kRowHeight;
    view->spacing = kRowSpacing;
    view->setFiller(filler);

    // Refers to the dimmer, the panel's parent. Destroying the panel alone would leave the dimmer
    // behind, still catching presses.
    const engine::Ref<Object> self = root->ref();
    button(panel, "CloseButton", "Close", {0, -kPanel.y / 2 + 220, 0}, {600, 170},
           {pal::accent, pal::onAccent, 64}, [self] {
               SoundManager::playIfPresent(&SoundManager::buttonClick);
               if (Object* o = self.get()) o->engine().destroy(o);
           });
    return root;
}

}  // namespace game::scenes
