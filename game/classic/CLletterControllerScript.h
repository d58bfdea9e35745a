#pragma once
// One cell of the six-letter ring: shows a rack letter, flashes a state face, turns with
// the ring and knows the points of its letter.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class CLletterControllerScript : public engine::Component {
  public:
    enum class states : int { NORMAL = 0, CORRECT = 1, WRONG = 2, EXIST = 3 };

    // Shared by every ring cell of a scene.
    inline static std::vector<engine::Ref<engine::Object>> guessIdx;
    inline static float centerX = 0, centerY = 0;

    int id = 1;  // 1..6, its place on the ring
    std::string letterText;
    engine::Ref<engine::ui::Text> t;
    std::vector<engine::ui::Sprite> stateSprites;
    bool isDisabled = false, isReadOnly = false, isKey = false;

    // Shows the rack letter of its place (Globals.classic_letters[id - 1]), or nothing.
    void start() override;

    void setText(const std::string& tx);
    // CORRECT (1) or WRONG (2): the state face for 0.2 s; NORMAL (0): the normal face.
    void animate(int type);
    void animateDefault();
    void disable() { isDisabled = true; }
    // Half transparent, unless the cell holds a key letter.
    void alphadown();
    // Points of the cell's letter; 1 for anything not in the table.
    int getPoints() const;
    static int pointsOf(const std::string& letter);
    // Turns the cell to the world angles `rot` in 0.5 s, the shorter way.
    void rotate(engine::Vec3 rot);
    int getId() const { return id; }
    void setId(int i) { id = i; }
    bool isEligible() const { return true; }
    engine::Vec3 getPosition() const;
    // Places the cell on the hexagonal ring by its id (1..6); other ids leave it in place.
    void setPosition();
    void highLight() {}
    void reset() {}
    void down() {}

  private:
    void showFace(std::size_t index);
};

}  // namespace game
