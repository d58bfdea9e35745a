#pragma once
// One badge of the achievements: twelve badges in four families (Hunter, Master, Legend,
// Leader) of three levels (Bronze, Silver, Gold), each earned when its family's counter from
// the player's profile reaches the badge's target. An earned badge shows its own look and a
// tick; one not yet earned shows the progress ("7/10") in its child "Text". Touching a badge
// writes its three description lines into the scene's shared labels "BadgeInfoText1" to
// "BadgeInfoText3"; until then they hold the general explanation.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace game {

class BadgeController : public engine::Component {
  public:
    // Earned look of badge type t at index t (index 0 unused).
    std::vector<engine::ui::Sprite> stateSprites;
    // Shown when the badge is earned.
    engine::Ref<engine::ui::Image> tick;
    // Badge type 1 to 12, set in the scene.
    int type = 0;
    // The three description lines; "" when created.
    std::string m1, m2, m3;

    // Hides the tick, then refresh().
    void start() override;
    // The description lines from the badge tables, then earned look and tick or the progress,
    // then the general explanation in the shared lines. A type outside 1 to 12 shows nothing
    // and writes one error line.
    void refresh();
    // Writes m1, m2 and m3 into "BadgeInfoText1" to "BadgeInfoText3" (each only if present).
    void onTouchBegin();
    void onPointerDown(const engine::PointerEvent& e) override;

    // The counter of the family of badge type `t`, at least 0 (0 for a type outside 1 to 12).
    static int counterOf(int t);

  private:
    void writeShared(const std::string& l1, const std::string& l2, const std::string& l3);
};

}  // namespace game
