#pragma once
// One row of a ranking list: the place, the player's name and points. The first three places
// show a medal instead of the number, and the local player's row has its own background.
// Rows are reused by the recycling list for any position, so every fill sets all texts, the
// medals and the background.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class listitemRankController : public engine::Component {
  public:
    // Medal images of the first, second and third place.
    engine::Ref<engine::Object> medal1, medal2, medal3;
    // Row background: [0] other players, [1] the local player.
    std::array<engine::ui::Sprite, 2> bg_sprites;
    engine::Ref<engine::ui::Text> rank, nameTxt, pointsTxt;
    // The image whose sprite is the row background.
    engine::Ref<engine::ui::Image> item;
    // Values of the row; "" when created.
    std::string playerid, playerrank, playername, playerpoints;

    // Stores the four strings.
    void setInfo(std::string id, std::string rankText, std::string name, std::string points);
    // Writes the place, name and points into their labels, then the medals and background.
    void draw();
    // From the text in the rank label: "1"/"1.", "2"/"2.", "3"/"3." show that medal alone and
    // hide the number; any other text shows the number and no medal.
    void drawMedals();
    // bg_sprites[1] when playerid is Globals.id, else bg_sprites[0].
    void drawBg();
};

}  // namespace game
