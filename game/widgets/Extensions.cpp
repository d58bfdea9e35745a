/*
 * Changes only the alpha by copying the colour, editing the copy and writing it back.
 */
#include "game/widgets/Extensions.h"

#include "engine/ui/Graphic.h"

namespace game::Extensions {

void SetTransparency(engine::ui::Graphic* p_image, float p_transparency) {
    if (!p_image) return;
    auto c = p_image->color();
    c.a = p_transparency;
    p_image->setColor(c);
}

}  // namespace game::Extensions
