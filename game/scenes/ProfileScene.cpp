/*
 * Builds the profile screen: the player's card, three lines of badge information, four rows of
 * three badges and the ring that marks a touched badge. The canvas, top bar, spinner and notice
 * come from the leaderboard's shared builders. The card's texts reach the script as refs, while
 * the information lines and the ring are merely given names, so those names must be kept. Badge
 * types 1 to 12 run family by family and, within a family, from bronze to gold; that numbering
 * ties the tables, the sprites and the layout together.
 */
#include "game/scenes/ProfileScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/ranks/BadgeHighlight.h"
#include "game/ranks/profileSceneScript2020.h"
#include "game/scenes/GlobalrankScene.h"
#include "game/scenes/SceneKit.h"
#include "game/start/UIManagerScript.h"
#include "game/widgets/BadgeController.h"
#include "game/widgets/Palette.h"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;
using engine::Object;
using engine::Vec2;

// Badge levels: bronze, silver, gold.
const ui::Color kLevelColours[3] = {ui::Color::hex(0xC98A4B), ui::Color::hex(0xC9CED6),
                                    pal::accent};
// Indexed by the same level as kLevelColours, so the two must keep the same order.
const char* const kLevelNames[3] = {"Bronze", "Silver", "Gold"};
struct Family {
    const char* name;
    const char* emblem;
    ui::Color ribbon;
};
// The order fixes the badge types: family f owns 3f + 1 to 3f + 3, so Hunter has 1 to 3 and Leader
// 10 to 12. Reordering the table would give the types other emblems and ribbons.
const Family kFamilies[4] = {{"Hunter", "H", pal::danger},
                             {"Master", "M", pal::letterGreen},
                             {"Legend", "L", ui::Color::hex(0x3B82F6)},
                             {"Leader", "\xE2\x98\x85", pal::letterBrown}};

// Vertical layout, in units from the top.
constexpr float kCardTop = 250, kCardHeight = 440;
// Room for three lines of which each may wrap once (the badges' longest descriptions do).
constexpr float kInfoTop = 710, kInfoHeight = 440, kInfoLine = 140;
// The card ends at 690, the information box at 1150 and the four rows at 1160 + 4 * 365 = 2620,
// which leaves the notice line its place at 2670. A larger pitch would push the last row into it.
constexpr float kBadgesTop = 1160, kFamilyPitch = 365;
constexpr float kNoticeY = 2670;
constexpr float kDisc = 210;

// Places the caption above its value and returns the value's text, which shows "-" until it is
// filled. Values are 340 wide in columns 360 apart and do not wrap, since a second line would not
// fit the layout.
ui::Text* cardValue(Object* card, const char* name, const char* caption, float x, float y) {
    label(card, std::string(name) + "Caption", caption, {48, pal::letterPurple.withAlpha(0.7f)},
          {370, 70}, {x, y + 60, 0});
    auto* t =
        label(card, name, "-", {profileSceneScript2020::kValueFontSize, pal::letterPurple, true},
              {340, 100}, {x, y - 20, 0});
    t->setWrap(false);
    return t;
}

void playerCard(Object* canvas, profileSceneScript2020& s) {
    Object* card = nodeTop(canvas, "PlayerCard", {kCentreX, kCardTop + kCardHeight / 2},
                           {kPanelWidth, kCardHeight});
    image(card, ui::Sprite::roundedRect({kPanelWidth, kCardHeight}, 0.08f, pal::panel, 0.2f));
    label(card, "NicknameCaption", "Nickname", {48, pal::letterPurple.withAlpha(0.7f)}, {1000, 70},
          {0, 185, 0});
    auto* name =
        label(card, "playername", "", {84, pal::letterPurple, true}, {1000, 120}, {0, 100, 0});
    name->setWrap(false);
    s.playername = name->refAs<ui::Text>();
    s.rankTxt = cardValue(card, "playerrank", "Contest rank", -360, -110)->refAs<ui::Text>();
    s.pointsTxt = cardValue(card, "playerpoints", "Contest points", 0, -110)->refAs<ui::Text>();
    s.classicTotal = cardValue(card, "classicTotal", "Classic total", 360, -110)->refAs<ui::Text>();
}

void infoLines(Object* canvas) {
    Object* info = nodeTop(canvas, "BadgeInfo", {kCentreX, kInfoTop + kInfoHeight / 2},
                           {kPanelWidth, kInfoHeight});
    image(info, ui::Sprite::roundedRect({kPanelWidth, kInfoHeight}, 0.1f, kGlassPanel));
    // Three lines of 140 take 420 of the box's 440 units; a larger kInfoLine needs a taller box.
    label(info, "BadgeInfoText1", "", {58, pal::accent, true}, {1040, kInfoLine},
          {0, kInfoLine, 0});
    label(info, "BadgeInfoText2", "", {52, pal::white}, {1040, kInfoLine}, {0, 0, 0});
    label(info, "BadgeInfoText3", "", {52, pal::mutedText}, {1040, kInfoLine}, {0, -kInfoLine, 0});
}

// Badge type `t` (1 to 12) of family f and level l.
void badge(Object* row, int t, int f, int l, float x) {
    Object* b = node(row, "Badge" + std::to_string(t), {x, -10, 0}, {kDisc, kDisc});
    // Takes presses, which is what makes the disc touchable.
    image(b, ui::Sprite::circle(kDisc, pal::hiddenCell, 0.25f), true);
    auto* c = b->addComponent<BadgeController>();
    b->addComponent<ranks::BadgeHighlight>();
    c->type = t;
    // Thirteen entries so that types 1 to 12 index the list directly; entry 0 stays a blank
    // sprite.
    c->stateSprites.assign(13, ui::Sprite{});
    // Undoes the numbering of types: k = 8 gives colour (8 - 1) % 3 = 1, silver, and family (8 -
    // 1) / 3 = 2, Legend. Each badge receives the medals of all twelve types, not just its own.
    for (int k = 1; k <= 12; ++k)
        c->stateSprites[k] =
            ui::Sprite::medal(kDisc, kLevelColours[(k - 1) % 3], kFamilies[(k - 1) / 3].ribbon);
    label(b, "Emblem", kFamilies[f].emblem, {64, pal::white.withAlpha(0.85f), true}, {120, 90},
          {0, 45, 0});
    auto* progress = label(b, "Text", "", {48, pal::white, true}, {200, 70}, {0, -40, 0});
    progress->setWrap(false);
    // Centred 75 right of and 75 above the disc's centre, so that it sits on the upper right rim.
    Object* tick = node(b, "Tick", {kDisc / 2 - 30, kDisc / 2 - 30, 0}, {80, 80});
    c->tick = image(tick, ui::Sprite::circle(80, pal::letterGreen, 0.3f))->refAs<ui::Image>();
    label(tick, "Mark", "\xE2\x9C\x93", {56, pal::white, true}, {80, 80});
    label(row, "Level" + std::to_string(t), kLevelNames[l], {48, pal::mutedText}, {300, 60},
          {x, -10 - kDisc / 2 - 40, 0});
}

// The halo behind the touched badge, hidden until a badge is touched.
void selectionRing(Object* canvas) {
    // 254 units across, which lets the ring show 22 units beyond the disc all round.
    constexpr float kRing = kDisc + 44;
    // The name is BadgeHighlight's own constant, so the two sides cannot drift apart. The ring
    // sits at the canvas centre until it is moved.
    Object* ring = node(canvas, ranks::BadgeHighlight::kRingName, {}, {kRing, kRing});
    image(ring, ui::Sprite::circle(kRing, pal::accent.withAlpha(0.4f)));
    ring->setActive(false);
}

void badges(Object* canvas) {
    for (int f = 0; f < 4; ++f) {
        const float top = kBadgesTop + static_cast<float>(f) * kFamilyPitch;
        // A row is 345 high and its centre lies 172.5 below `top`, so it starts exactly at `top`
        // and leaves 20 units to the next one.
        Object* row =
            nodeTop(canvas, std::string(kFamilies[f].name) + "Badges",
                    {kCentreX, top + kFamilyPitch / 2 - 10}, {kPanelWidth, kFamilyPitch - 20});
        image(row, ui::Sprite::roundedRect({kPanelWidth, kFamilyPitch - 20}, 0.1f, kGlassPanel));
        label(row, "Family", kFamilies[f].name, {50, pal::white, true, ui::TextAnchor::MiddleLeft},
              {400, 70}, {-kPanelWidth / 2 + 40 + 200, (kFamilyPitch - 20) / 2 - 45, 0});
        // For the third family and second level, f = 2 and l = 1, this gives type 8 at x = 0; the
        // levels stand at -340, 0 and 340.
        for (int l = 0; l < 3; ++l)
            badge(row, f * 3 + l + 1, f, l, (static_cast<float>(l) - 1) * 340);
    }
}

}  // namespace

void buildProfileScene() {
    Object* canvas = rankScreenCanvas("Profile2020Canvas");
    auto& s = *canvas->addComponent<profileSceneScript2020>();
    rankTopBar(canvas, s, "Profile");
    // rankTopBar returns nothing, so the bar is found by its name; if it were renamed, the button
    // would silently be missing. It mirrors the back button, 150 units in from the other edge.
    if (engine::Object* bar = canvas->findChild("TopBar"))
        button(bar, "StatisticsButton", "Stats", {kLayoutWidth / 2 - 150, 0, 0}, {220, 150},
               {pal::panel, pal::letterPurple, 56},
               [] { UIManagerScript::loadScene("Statistics2020"); });
    playerCard(canvas, s);
    infoLines(canvas);
    badges(canvas);
    selectionRing(canvas);
    // The spinner is centred at 560, over the captions and values of the card, whereas the notice
    // has its own line below the badges.
    rankSpinnerAndNotice(canvas, s, kCardTop + kCardHeight - 130, kNoticeY);
}

}  // namespace game::scenes
