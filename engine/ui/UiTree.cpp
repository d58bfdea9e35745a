/*
 * Walks the object trees below the engine's roots in two separate passes. The layout pass pins the
 * outermost enabled canvas of a branch to the screen and syncs layout rectangles from parent to
 * child. The collecting pass flattens active objects into a list of graphics, parents before
 * children, each with its matrix, alpha, raycast blocking, clip and canvas mapping. Collecting
 * does not run the layout, so updateLayout has to come first, with the same screen size, for the
 * two to agree.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

Canvas* enabledCanvas(const Object& o) {
    for (auto* c : o.getComponents<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}

// Each value is compared before it is set, so a settled canvas causes no further rectangle
// updates. The anchored position comes last because it is measured from the anchors and pivot set
// before it.
void driveRootCanvas(Object& o, const Canvas& canvas, Vec2 screen) {
    const CanvasMapping m = canvas.mappingFor(screen);
    // The canvas object sits at the origin of canvas space, unturned and unscaled.
    const Vec3 p = o.localPosition();
    if (p.x != 0 || p.y != 0) o.setLocalPosition({0, 0, p.z});
    if (!(o.localEulerAngles() == Vec3{})) o.setLocalEulerAngles({});
    if (!(o.localScale() == Vec3{1, 1, 1})) o.setLocalScale({1, 1, 1});
    RectTransform& rt = rectTransformOf(o);
    const Vec2 centre{0.5f, 0.5f};
    if (!(rt.anchorMin() == centre) || !(rt.anchorMax() == centre)) rt.setAnchors(centre, centre);
    if (!(rt.pivot() == centre)) rt.setPivot(centre);
    if (!(rt.sizeDelta() == m.canvasSize)) rt.setSizeDelta(m.canvasSize);
    if (!(rt.anchoredPosition() == Vec2{})) rt.setAnchoredPosition({});
}

// Inactive objects are laid out too, unlike in walk. Once an enabled canvas is met, insideCanvas
// stays true below it, so a nested canvas keeps its own placement.
void layoutTree(Object& o, bool insideCanvas, Vec2 screen) {
    if (o.isDestroyed()) return;
    if (!insideCanvas) {
        if (const Canvas* c = enabledCanvas(o)) {
            driveRootCanvas(o, *c, screen);
            insideCanvas = true;
        }
    }
    // Must precede the children, whose own sync reads this rectangle.
    if (auto* rt = o.getComponent<RectTransform>()) rt->sync();
    const auto& kids = o.children();
    for (std::size_t i = 0; i < kids.size(); ++i) layoutTree(*kids[i], insideCanvas, screen);
}

// Passed by value, so what one object changes reaches its descendants but not its siblings.
// `parent` maps to canvas space, while `clip` is in screen space.
struct WalkState {
    Affine2 parent;
    float alpha = 1;
    bool blocks = true;
    bool insideCanvas = false;
    Rect clip;
    CanvasMapping mapping;
};

// The upright box around the four transformed corners. A 100 x 100 square turned by 45 degrees
// gives a box about 141 wide, so a turned mask clips more loosely than its shape.
Rect screenBounds(const Affine2& toScreen, const Rect& r) {
    const Vec2 pts[4] = {toScreen.apply(r.min()), toScreen.apply({r.xMin(), r.yMax()}),
                         toScreen.apply(r.max()), toScreen.apply({r.xMax(), r.yMin()})};
    Vec2 mn = pts[0], mx = pts[0];
    for (const Vec2& p : pts) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::fromMinMax(mn, mx);
}

void walk(const Object& o, WalkState st, Vec2 screen, std::vector<UiNode>& out,
          std::vector<const Button*>* buttons) {
    if (o.isDestroyed() || !o.activeSelf()) return;
    if (!st.insideCanvas) {
        if (const Canvas* c = enabledCanvas(o)) {
            st.insideCanvas = true;
            st.mapping = c->mappingFor(screen);
            st.clip = st.mapping.viewport;
        }
    }
    const Affine2 m = st.parent * o.localMatrix();
    // Groups come before the components, so they affect this object's own graphics as well. Alphas
    // multiply (0.5 inside 0.5 gives 0.25), and blocking once turned off cannot be turned on again
    // deeper down.
    for (auto* g : o.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        st.alpha *= g->alpha();
        if (!g->blocksRaycasts()) st.blocks = false;
    }
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            out.push_back({g, m, st.alpha, st.blocks, st.clip, st.mapping});
        else if (auto* b = buttons ? dynamic_cast<const Button*>(c.get()) : nullptr)
            buttons->push_back(b);
    }
    // Applied after this object's graphics were stored, so a mask clips its descendants and not
    // its own object. Intersecting means a nested mask can only narrow the clip.
    for (auto* mask : o.getComponents<RectMask>()) {
        if (!mask->enabled()) continue;
        const Rect r = rectTransformOf(const_cast<Object&>(o)).rect();
        st.clip = st.clip.intersect(screenBounds(st.mapping.canvasToScreenMatrix() * m, r));
    }
    st.parent = m;
    const auto& kids = o.children();
    for (std::size_t i = 0; i < kids.size(); ++i) walk(*kids[i], st, screen, out, buttons);
}

int sortingOrderOf(const Object& root) {
    const Canvas* c = enabledCanvas(root);
    return c ? c->sortingOrder() : 0;
}

// The active root objects, in the order their canvases draw.
std::vector<const Object*> rootsInDrawOrder(Engine& engine) {
    std::vector<const Object*> roots;
    for (const auto& r : engine.roots())
        if (!r->isDestroyed() && r->activeSelf()) roots.push_back(r.get());
    // Stable, so roots of equal order keep their scene order. A root without an enabled canvas of
    // its own counts as 0.
    std::stable_sort(roots.begin(), roots.end(), [](const Object* a, const Object* b) {
        return sortingOrderOf(*a) < sortingOrderOf(*b);
    });
    return roots;
}

}  // namespace

CanvasMapping mappingOf(const Object& o) {
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Canvas* outer = nullptr;
    // Runs up to the root without stopping, so the last canvas found is the outermost, the same
    // one walk takes its mapping from.
    for (const Object* p = &o; p; p = p->parent())
        if (const Canvas* c = enabledCanvas(*p)) outer = c;
    return outer ? outer->mappingFor(screen) : CanvasMapping::compute(screen);
}

// Lays out the whole scene on each call, so that the point is current. With a layout rectangle it
// is the centre, not the pivot: a 100 x 100 rectangle with pivot (0, 0) gives local (50, 50).
Vec2 screenPointOf(const Object& o) {
    updateLayout(o.engine(),
                 {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    Vec2 world = o.position().xy();
    if (const auto* rt = o.getComponent<RectTransform>())
        world = o.worldMatrix().apply(rt->rect().center());
    return mappingOf(o).canvasToScreen(world);
}

void updateLayout(Engine& engine, Vec2 screen) {
    const auto& roots = engine.roots();
    for (std::size_t i = 0; i < roots.size(); ++i) layoutTree(*roots[i], false, screen);
}

std::optional<Color> backdropOf(Engine& engine) {
    // The lowest sorting order, the first in scene order among equals: the drawing order,
    // without sorting the roots a second time each frame.
    const Canvas* first = nullptr;
    for (const auto& r : engine.roots()) {
        if (r->isDestroyed() || !r->activeSelf()) continue;
        const Canvas* c = enabledCanvas(*r);
        // The strict comparison keeps the earlier root on a tie. A canvas without a backdrop is
        // passed over, even if its order is lowest.
        if (c && c->backdrop() && (!first || c->sortingOrder() < first->sortingOrder())) first = c;
    }
    return first ? first->backdrop() : std::nullopt;
}

void collectUiNodes(Engine& engine, Vec2 screen, std::vector<UiNode>& out,
                    std::vector<const Button*>* buttons) {
    out.clear();
    if (buttons) buttons->clear();
    const std::vector<const Object*> roots = rootsInDrawOrder(engine);
    WalkState st;
    // The starting mapping and clip serve roots that have no enabled canvas; walk replaces both on
    // entering one.
    st.mapping = CanvasMapping::compute(screen);
    st.clip = st.mapping.viewport;
    for (const Object* r : roots) walk(*r, st, screen, out, buttons);
}

}  // namespace engine::ui
