#pragma once
// Small helpers on widgets.
namespace engine::ui {
class Graphic;
}

namespace game::Extensions {

// Keeps the image's colour and sets its alpha to `p_transparency` (0 clear to 1 opaque);
// does nothing when there is no image.
void SetTransparency(engine::ui::Graphic* p_image, float p_transparency);

}  // namespace game::Extensions
