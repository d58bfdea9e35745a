/*
 * Builds the board's objects in code, registers their builders as named templates and assembles
 * the larger pieces from them. A build function makes an object without a parent and, where it has
 * a script, hands that script its images, texts and further templates. Those templates are looked
 * up by name, so registerBoardTemplates has to run before the create functions. Button listeners
 * hold Ref handles and resolve them on each press, so a button whose script is gone does nothing
 * with it.
 */
#include "game/scenes/BoardTemplates.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardLook.h"
#include "game/board/bordController.h"
#include "game/board/guesscontroller.h"
#include "game/board/hintwordcontroller.h"
#include "game/board/hintwordcontrollerSolo.h"
#include "game/board/letterControllerScript.h"
#include "game/board/listwordController.h"
#include "game/board/twistButtonController.h"
#include "game/board/wordScript.h"
#include "game/board/wordlistLetterScript.h"
#include "game/classic/starController.h"
#include "game/lookup/DefinitionCard.h"
#include "game/scenes/SceneKit.h"
#include "game/state/Globals.h"
#include "game/widgets/Palette.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/hintButtonController.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
namespace look = game::board::look;
using engine::Object;
using engine::Template;

Object* buildCell() {
    Object* cell =
        node(nullptr, std::string(kBoardCellTemplate), {}, {look::kCellSize, look::kCellSize});
    cell->setTag("tg_letter");
    // The list is used twice: its first sprite becomes the starting background, then the whole
    // list moves into the script. The image has to be made first, as backgrounds[0] can't be read
    // after the move.
    auto backgrounds = look::cellBackgrounds();
    image(cell, backgrounds[0], true);
    Object* glyph = node(cell, "Letter", {}, {look::kGlyphSize, look::kGlyphSize});
    auto* glyphImage = image(glyph, ui::Sprite{});
    glyphImage->setEnabled(false);  // until the cell knows its letter
    auto* script = cell->addComponent<letterControllerScript>();
    script->letterImage = glyphImage->refAs<ui::Image>();
    script->stateSprites = std::move(backgrounds);
    script->lettersPurple = look::purpleGlyphs();
    script->lettersGreen = look::greenGlyphs();
    script->letterBrown = look::brownGlyphs();
    return cell;
}

// Unlike the cell's image, this one isn't marked as a raycast target, so an arrow lying over the
// cells doesn't take the presses meant for them.
Object* buildArrow() {
    Object* arrow = node(nullptr, std::string(kBoardArrowTemplate), {}, {120, 64});
    image(arrow, look::arrow());
    return arrow;
}

Object* buildGuessTile() {
    const float s = look::kRowTileSize;
    Object* tile = node(nullptr, std::string(kGuessTileTemplate), {}, {s, s});
    image(tile, look::rowTile());
    label(tile, "Text", "", {80, pal::letterPurple, true}, {s, s});
    return tile;
}

// The star carries its own starController, so it needs no driving from the row that makes it; the
// word star below is an image without a script.
Object* buildGuessStar() {
    Object* star = node(nullptr, std::string(kGuessStarTemplate), {}, {80, 80});
    image(star, ui::Sprite::star(80, pal::accent));
    star->addComponent<starController>();
    return star;
}

Object* buildWordStar() {
    Object* star = node(nullptr, std::string(kWordStarTemplate), {}, {60, 60});
    image(star, ui::Sprite::star(60, pal::accent));
    return star;
}

Object* buildHintMarker() {
    // A small amber dot under the letter: this letter was opened by a hint.
    Object* marker = node(nullptr, std::string(kHintMarkerTemplate), {0, -26, 0}, {14, 14});
    image(marker, ui::Sprite::circle(14, pal::accent));
    return marker;
}

Object* buildWordTile() {
    const float s = look::kWordTileSize;
    Object* tile = node(nullptr, std::string(kWordTileTemplate), {}, {s, s});
    auto faces = look::wordTileFaces();
    // Tiles start with the second face. It is read here because the list moves into the script a
    // few lines down.
    image(tile, faces[1]);
    auto* text = label(tile, "Text", "", {52, pal::letterPurple, true}, {s, s});
    auto* script = tile->addComponent<wordlistLetterScript>();
    script->stateSprites = std::move(faces);
    script->tx = text->refAs<ui::Text>();
    // Star and marker are kept as templates, not as children, so a new tile has neither until its
    // script makes one.
    script->starTemplate = Template::named(kWordStarTemplate);
    script->letterTemplate = Template::named(kHintMarkerTemplate);
    return tile;
}

Object* buildWordRow() {
    const float s = look::kWordTileSize;
    Object* row = node(nullptr, std::string(kWordRowTemplate), {}, {s, s});
    // The row's pivot is its left end: the tiles go rightwards from it.
    ui::rectTransformOf(*row).setPivot({0, 0.5f});
    row->addComponent<wordScript>()->letterTemplate = Template::named(kWordTileTemplate);
    return row;
}

Object* buildWordListItem() {
    const engine::Vec2 size{1100, 120};
    Object* item = node(nullptr, std::string(kWordListItemTemplate), {}, size);
    image(item, ui::Sprite::roundedRect(size, 0.18f, pal::panel, 0.2f));
    // Across the item's 1100 units, measured from its centre, the text spans -500 to 300, the
    // button 325 to 415 and the mark 438 to 502. Widening one of them means moving its neighbours.
    auto* text = label(item, "Text", "", {60, pal::letterPurple, true}, {800, 110}, {-100, 0, 0});
    text->setAlignment(ui::TextAnchor::MiddleLeft);
    Object* mark = node(item, "Image_ok", {470, 0, 0}, {64, 64});
    auto* markImage = image(mark, look::notFoundMark());
    // The word's meaning: the definition card opens over the whole screen (under the root).
    const engine::Ref<Object> self = item->ref();
    // The word is read from the label at the press, not when the item is built, as the label is
    // still empty here. A press on an item without a word plays the click and opens nothing. The
    // walk up the parents also happens at the press, because the item has no parent while its
    // template is being built.
    button(item, "Button", "?", {370, 0, 0}, {90, 90},
           {pal::accent, pal::onAccent, 56, 0.18f, true}, [self] {
               Object* at = self.get();
               if (!at) return;
               SoundManager::playIfPresent(&SoundManager::buttonClick);
               const Object* t = at->findChild("Text");
               const auto* label = t ? t->getComponent<ui::Text>() : nullptr;
               if (!label || label->text().empty()) return;
               Object* root = at;
               while (root->parent()) root = root->parent();
               DefinitionCard::open(root, label->text());
           });
    auto* c = item->addComponent<listwordController>();
    c->word = text->refAs<ui::Text>();
    c->tick = markImage->refAs<ui::Image>();
    c->okSprite = look::foundMark();
    c->nokSprite = look::notFoundMark();
    return item;
}

// A row of tiles from "GuessTile" on its own object.
template <class Row>
Row* tileRow(Object* parent, std::string name, engine::Vec3 local) {
    // Works for any Row component with a guessletterTemplate field. The object starts at the size
    // of a row without letters.
    Object* o =
        node(parent, std::move(name), local, {LetterRow::kEmptySize, LetterRow::kEmptySize});
    auto* row = o->addComponent<Row>();
    row->guessletterTemplate = Template::named(kGuessTileTemplate);
    return row;
}

// Shared by the twist, hint and paging buttons; the "?" of a word-list item differs from it only
// in its third value, 56 instead of 48.
const ButtonStyle kAmberRound{pal::accent, pal::onAccent, 48, 0.18f, true};

}  // namespace

// Templates that others refer to come first: the star and marker before the word tile, and the
// tile before the word row. A builder thus finds the names it looks up already registered. Nothing
// here checks for an earlier call, so a second one repeats every add.
void registerBoardTemplates() {
    registerWidgetTemplates();
    Template::add(std::string(kBoardCellTemplate), buildCell);
    Template::add(std::string(kBoardArrowTemplate), buildArrow);
    Template::add(std::string(kGuessTileTemplate), buildGuessTile);
    Template::add(std::string(kGuessStarTemplate), buildGuessStar);
    Template::add(std::string(kWordStarTemplate), buildWordStar);
    Template::add(std::string(kHintMarkerTemplate), buildHintMarker);
    Template::add(std::string(kWordTileTemplate), buildWordTile);
    Template::add(std::string(kWordRowTemplate), buildWordRow);
    Template::add(std::string(kWordListItemTemplate), buildWordListItem);
}

bordController* createBoard(Object* parent, engine::Vec3 local, bool readOnly) {
    // Reset before the first cell exists, so that no cell is set up against the turn left over
    // from a previous board.
    Globals.boardPos = 0;
    Object* boardObject = node(parent, "Board", local, {1265, 1100});
    boardObject->setTag("tg_board");
    auto* board = boardObject->addComponent<bordController>();
    board->arrowTemplate = Template::named(kBoardArrowTemplate);
    const Template cell = Template::named(kBoardCellTemplate);
    // Ids start at 1, giving "Cell1" to "Cell19". The id goes in before setPosition, which takes
    // no argument and so can't be told which place is meant.
    for (int id = 1; id <= 19; ++id) {
        Object* o = cell.instantiate(boardObject, false);
        // When the cell template yields no object, the caller still gets a board, holding the
        // cells made so far. A non-null result is therefore no proof of 19 cells.
        if (!o) return board;
        o->setName("Cell" + std::to_string(id));
        auto* c = o->getComponent<letterControllerScript>();
        c->setId(id);
        c->isReadOnly = readOnly;
        c->setPosition();
    }
    return board;
}

Object* createTwistButton(Object* parent, engine::Vec3 local, bordController* board) {
    ui::Button* b = button(parent, "TwistButton", "Rotate", local, {220, 220}, kAmberRound);
    b->object().setTag("tg_twist");
    auto* twist = b->object().addComponent<twistButtonController>();
    auto twistRef = twist->refAs<twistButtonController>();
    // A null board is allowed: the handle stays empty, and a press then disables the button and
    // plays the sound without turning anything.
    auto boardRef = board ? board->refAs<bordController>() : engine::Ref<bordController>();
    b->onClick().addListener([twistRef, boardRef] {
        if (auto* t = twistRef.get()) {
            // Disabling comes before the turn, so the button is already locked when the rotation
            // begins.
            t->disable();
            t->playSound();
        }
        if (auto* bc = boardRef.get()) bc->rotate();
    });
    return &b->object();
}

guesscontroller* createGuessRow(Object* parent, engine::Vec3 local) {
    auto* row = tileRow<guesscontroller>(parent, "Guess", local);
    row->starTemplate = Template::named(kGuessStarTemplate);
    return row;
}

hintwordcontroller* createHintRow(Object* parent, engine::Vec3 local) {
    Object* root = node(parent, "HintRow", local, {1265, 150});
    Object* holder = node(root, "guessHolder", {}, {900, 150});
    // The tiles sit one level deeper than the buttons, inside the holder, and the row gets a
    // handle to that holder.
    auto* row = tileRow<hintwordcontroller>(holder, "HintWord", {});
    row->DialogTemplate = Template::named(widgetTemplates::kMessageDialog);
    row->guessHolder = holder->ref();
    auto rowRef = row->refAs<hintwordcontroller>();
    // Makes a listener from a member function, so the three buttons of this row share one liveness
    // check instead of repeating it.
    auto call = [rowRef](void (hintwordcontroller::*op)()) {
        return [rowRef, op] {
            if (auto* r = rowRef.get()) (r->*op)();
        };
    };
    ui::Button* hint = button(root, "HintButton", "Hint", {-530, 0, 0}, {150, 150}, kAmberRound,
                              call(&hintwordcontroller::onHintButtonClick));
    // The hints left in this game, on a badge at the button's corner. The counter's press
    // handler comes after the row's, which has counted the hint by then; once every hint is
    // used the caption goes and the button locks, its badge showing 0.
    Object* badge = node(&hint->object(), "HintsLeft", {56, 56, 0}, {64, 64});
    image(badge, ui::Sprite::circle(64, pal::letterPurple));
    auto* counter = hint->object().addComponent<hintButtonController>();
    counter->remainingHint =
        label(badge, "Count", "", {48, pal::white, true}, {64, 64})->refAs<ui::Text>();
    // The lookup is for the button's own caption. The badge's label is called "Count" to keep it
    // distinct from that "Text"; without a caption the counter's txt stays unset.
    if (Object* caption = hint->object().findChild("Text")) counter->txt = caption->ref();
    hint->onClick().addListener([c = counter->refAs<hintButtonController>()] {
        if (auto* h = c.get()) h->onClick();
    });
    row->btnLeft = button(root, "btnLeft", "<", {-390, 0, 0}, {110, 110}, kAmberRound,
                          call(&hintwordcontroller::showPrev))
                       ->refAs<ui::Button>();
    row->btnRight = button(root, "btnRight", ">", {530, 0, 0}, {110, 110}, kAmberRound,
                           call(&hintwordcontroller::showNext))
                        ->refAs<ui::Button>();
    return row;
}

hintwordcontrollerSolo* createSoloHintRow(Object* parent, engine::Vec3 local) {
    Object* root = node(parent, "HintRowSolo", local, {1265, 150});
    auto* row = tileRow<hintwordcontrollerSolo>(root, "HintWord", {});
    row->DialogTemplate = Template::named(widgetTemplates::kMessageDialog);
    auto rowRef = row->refAs<hintwordcontrollerSolo>();
    auto call = [rowRef](void (hintwordcontrollerSolo::*op)()) {
        return [rowRef, op] {
            if (auto* r = rowRef.get()) (r->*op)();
        };
    };
    // The row keeps a handle to the hint button but not to the paging buttons. There is no badge
    // or hintButtonController here, so the press has a single listener.
    row->hintButton = button(root, "HintButton", "Hint", {-530, 0, 0}, {150, 150}, kAmberRound,
                             call(&hintwordcontrollerSolo::onHintButtonClick))
                          ->refAs<ui::Button>();
    button(root, "btnLeft", "<", {-390, 0, 0}, {110, 110}, kAmberRound,
           call(&hintwordcontrollerSolo::showPrev));
    // This button sits at 390, not at 530 as in the contest row, because the counter takes the
    // right end: the button ends at 445 and the counter's box begins at 450.
    button(root, "btnRight", ">", {390, 0, 0}, {110, 110}, kAmberRound,
           call(&hintwordcontrollerSolo::showNext));
    row->stats = label(root, "Stats", "", {48, pal::mutedText, true}, {160, 80}, {530, 0, 0})
                     ->refAs<ui::Text>();
    Object* tick = node(root, "Tick", {470, 60, 0}, {70, 70});
    image(tick, look::foundMark());
    row->Tick = tick->ref();
    return row;
}

// Returns null if the row template yields no object, so callers must check before use. The
// position is that of the left end thanks to the template's pivot, and a longer word extends to
// the right without shifting its first letter.
wordScript* createWordRow(Object* parent, engine::Vec3 local, const std::string& word) {
    Object* o = Template::named(kWordRowTemplate).instantiate(parent, false);
    if (!o) return nullptr;
    o->setLocalPosition(local);
    auto* row = o->getComponent<wordScript>();
    row->setText(word);
    return row;
}

}  // namespace game::scenes
