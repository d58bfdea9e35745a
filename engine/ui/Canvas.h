#pragma once
// The canvas: the root of a UI tree, laid out in reference units and scaled to the screen.
//
// Coordinates:
//   canvas units  the world space of the scene tree (Object::worldMatrix), origin at the
//                 canvas centre, y up; the reference frame is 1265 x 2732 units, portrait.
//   screen pixels origin at the top left of the drawable area, y down (input events,
//                 Screen::width/height, renderer output).
// The canvas scaler maps one to the other: scale = min(screen w / ref w, screen h / ref h),
// the canvas centre on the screen centre. In Letterbox mode the canvas is exactly the
// reference frame and the rest of the screen shows bars; in Expand mode the canvas grows in
// one direction to cover the whole screen (anchors to the edges then reach the edges).
//
// A Canvas whose object has no Canvas above it is a root canvas: the layout pass gives its
// RectTransform the canvas size (pivot and anchors at the centre) and its object the identity
// transform. Objects outside any canvas are drawn and hit with the default mapping.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Color.h"
#include "engine/ui/PassiveComponent.h"
#include "engine/ui/Rect.h"

namespace engine {
class Object;
}

namespace engine::ui {

inline constexpr Vec2 kReferenceResolution{1265, 2732};

enum class ScaleMode { Letterbox, Expand };

// Screen pixels <-> canvas units for one screen size.
struct CanvasMapping {
    Vec2 screenSize;  // pixels
    Vec2 canvasSize;  // units
    float scale = 1;  // pixels per unit
    Rect viewport;    // the canvas on the screen, pixels (x, y = top left corner)

    static CanvasMapping compute(Vec2 screenSize, Vec2 reference = kReferenceResolution,
                                 ScaleMode mode = ScaleMode::Letterbox);
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvas) const;
    // Canvas units -> screen pixels as an affine map (the y flip included).
    Affine2 canvasToScreenMatrix() const;
    bool inViewport(Vec2 screen) const { return viewport.contains(screen); }
};

class CanvasScaler : public Component, public PassiveComponent {
  public:
    Vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vec2 r);
    ScaleMode scaleMode() const { return mode_; }
    void setScaleMode(ScaleMode m) { mode_ = m; }
    CanvasMapping mappingFor(Vec2 screenSize) const {
        return CanvasMapping::compute(screenSize, reference_, mode_);
    }

  private:
    Vec2 reference_ = kReferenceResolution;
    ScaleMode mode_ = ScaleMode::Letterbox;
};

class Canvas : public Component, public PassiveComponent {
  public:
    // Root canvases draw in ascending sorting order, equal orders in scene order.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int o) { sortingOrder_ = o; }
    // The mapping of this canvas for a screen size (its scaler's, or the default one).
    CanvasMapping mappingFor(Vec2 screenSize) const;
    // The colour the screen is cleared to behind this canvas, the letterbox bars included;
    // none leaves it to the other canvases or the renderer. The first root canvas in drawing
    // order that names one decides (backdropOf).
    const std::optional<Color>& backdrop() const { return backdrop_; }
    void setBackdrop(std::optional<Color> c) { backdrop_ = c; }

    void awake() override;

  private:
    int sortingOrder_ = 0;
    std::optional<Color> backdrop_;
};

// Alpha and interaction for a whole subtree: alpha multiplies the colours of every graphic
// below; a group that is not interactable disables the buttons and input fields below; one
// that does not block raycasts lets pointers pass through its graphics.
class CanvasGroup : public Component, public PassiveComponent {
  public:
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

  private:
    float alpha_ = 1;
    bool interactable_ = true, blocksRaycasts_ = true;
};

// Clips the drawing and hit testing of its descendants to its own rectangle (its bounding
// box on the screen when turned), like the viewport of a scrolling list.
class RectMask : public Component, public PassiveComponent {};

// Whether buttons and fields on `o` may be used: no CanvasGroup on it or above it is
// non-interactable.
bool groupsAllowInteraction(const Object& o);

// Creates a root canvas object (RectTransform, Canvas, CanvasScaler).
Object* createCanvas(std::string name = "Canvas", ScaleMode mode = ScaleMode::Letterbox);

}  // namespace engine::ui
