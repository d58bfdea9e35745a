/*
 * Resolves target strings to objects or pixels and measures where objects lie on the screen.
 * findTarget() picks the form by prefix and hands over to a pixel, tag or path search; the last
 * two visit objects through forEachInDrawOrder(), so "first" means the same for both. Failures
 * travel as text in TargetMatch and are not thrown. The screen functions depend on a current
 * layout: screenRectOf() refreshes it unless told not to, and coveringObject() does so before its
 * raycast.
 */
#include "engine/headless/Targets.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine::headless {
namespace {

// A root without a canvas, or with a disabled one, sorts as 0, so it comes after roots with
// negative orders and before those with positive ones.
int sortingOrderOf(const Object& root) {
    const auto* canvas = root.getComponent<ui::Canvas>();
    return canvas && canvas->enabled() ? canvas->sortingOrder() : 0;
}

// Stopping at a destroyed object also hides its descendants, whatever their own state.
void walk(Object& o, const std::function<void(Object&)>& visit) {
    if (o.isDestroyed()) return;
    visit(o);
    // By index: a visitor never changes the tree, but the vector is read afresh each step.
    for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), visit);
}

// Empty parts are kept so that the caller can refuse them: "A//B" gives "A", "" and "B", and a
// trailing slash gives a final "". There is at least one part, which findPath() relies on. The
// views point into `path` and must not outlive it.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Follows parts[1..] down direct children of `first`; the first child with each name that
// leads to a full match wins (active children before inactive ones when `active`).
Object* follow(Object& from, const std::vector<std::string_view>& parts, std::size_t i,
               bool active) {
    if (i == parts.size()) return &from;
    for (const auto& child : from.children()) {
        if (child->isDestroyed() || child->name() != parts[i]) continue;
        // Inactive children are skipped outright in this mode; they get their chance only in the
        // second pass of findTarget().
        if (active && !child->activeInHierarchy()) continue;
        if (Object* found = follow(*child, parts, i + 1, active)) return found;
    }
    return nullptr;
}

Object* findPath(const Engine& engine, const std::vector<std::string_view>& parts, bool active) {
    Object* found = nullptr;
    // The first name may match at any depth, not just at a root. When the rest of the path fails
    // below one match, `found` stays null and the next object of that name is tried. The walk
    // cannot be stopped, so later visits return at once after a hit.
    forEachInDrawOrder(engine, [&](Object& o) {
        if (found || o.name() != parts[0]) return;
        if (active && !o.activeInHierarchy()) return;
        found = follow(o, parts, 1, active);
    });
    return found;
}

bool parseFloat(std::string_view text, float& out) {
    // strtof needs a terminated string, which a view does not promise, hence the copy. `out` is
    // written even when the result is false.
    const std::string s(text);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

TargetMatch failed(std::string error) {
    TargetMatch m;
    m.error = std::move(error);
    return m;
}

// Expects the text after the '@'. The cut is at the first comma, so "10,20,30" fails because
// "20,30" is not a number.
TargetMatch findPoint(std::string_view target) {
    const auto comma = target.find(',');
    float x = 0, y = 0;
    if (comma == std::string_view::npos || !parseFloat(target.substr(0, comma), x) ||
        !parseFloat(target.substr(comma + 1), y))
        return failed("bad pixel \"@" + std::string(target) + "\" (expected @X,Y)");
    if (!(x >= 0 && y >= 0 && x < static_cast<float>(Screen::width()) &&
          y < static_cast<float>(Screen::height())))
        return failed("pixel @" + std::string(target) + " is off the " +
                      std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) +
                      " screen");
    TargetMatch m;
    m.isPoint = true;
    m.point = {x, y};
    return m;
}

TargetMatch findTagged(const Engine& engine, std::string_view target) {
    std::string_view tag = target;
    std::size_t index = 0;
    // The index is optional: "tag:enemy" means the first one and "tag:enemy:2" the third. A tag
    // with a colon of its own needs an explicit index, as its last piece would otherwise be read
    // as one.
    if (const auto colon = target.rfind(':'); colon != std::string_view::npos) {
        const auto digits = target.substr(colon + 1);
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size())
            return failed("bad index in \"tag:" + std::string(target) +
                          "\" (expected tag:TAG:INDEX)");
        tag = target.substr(0, colon);
    }
    std::size_t seen = 0;
    TargetMatch m;
    forEachInDrawOrder(engine, [&](Object& o) {
        if (m.object || !o.activeInHierarchy() || o.tag() != tag) return;
        // `seen` goes up for each active object with the tag until the match. If none matches it
        // holds the total, which the error reports: index 2 with two such objects says "2 found".
        if (seen++ == index) m.object = &o;
    });
    if (!m.object)
        return failed("no active object with tag \"" + std::string(tag) + "\" at index " +
                      std::to_string(index) + " (" + std::to_string(seen) + " found)");
    return m;
}

}  // namespace

std::vector<Object*> rootsInDrawOrder(const Engine& engine) {
    std::vector<Object*> roots;
    for (const auto& r : engine.roots())
        if (!r->isDestroyed()) roots.push_back(r.get());
    // The sort must be stable, so that roots with equal orders stay in scene order.
    std::stable_sort(roots.begin(), roots.end(), [](const Object* a, const Object* b) {
        return sortingOrderOf(*a) < sortingOrderOf(*b);
    });
    return roots;
}

void forEachInDrawOrder(const Engine& engine, const std::function<void(Object&)>& visit) {
    for (Object* r : rootsInDrawOrder(engine)) walk(*r, visit);
}

TargetMatch findTarget(const Engine& engine, std::string_view target, bool allowInactive) {
    if (target.empty()) return failed("empty target");
    // Prefixes are tested before names, so an object whose name starts with '@' or "tag:" cannot
    // be reached by that name.
    if (target.front() == '@') return findPoint(target.substr(1));
    if (target.starts_with("tag:")) return findTagged(engine, target.substr(4));
    const auto parts = split(target);
    if (std::any_of(parts.begin(), parts.end(), [](std::string_view p) { return p.empty(); }))
        return failed("bad path \"" + std::string(target) + "\"");
    TargetMatch m;
    m.object = findPath(engine, parts, true);
    // A separate second pass lets an active match anywhere in the scene win over an inactive one
    // that comes earlier in draw order.
    if (!m.object && allowInactive) m.object = findPath(engine, parts, false);
    if (!m.object)
        m.error = std::string(allowInactive ? "no object " : "no active object ") + "\"" +
                  std::string(target) + "\"";
    return m;
}

void updateLayout(Engine& engine) {
    ui::updateLayout(engine,
                     {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

ui::Rect screenRectOf(const Object& o, bool layoutIsCurrent) {
    if (!layoutIsCurrent) updateLayout(o.engine());
    const auto mapping = ui::mappingOf(o);
    const auto* rt = o.getComponent<ui::RectTransform>();
    if (!rt) {
        const Vec2 p = mapping.canvasToScreen(o.position().xy());
        return {p.x, p.y, 0, 0};
    }
    Vec2 lo{0, 0}, hi{0, 0};
    bool first = true;
    // The first corner seeds both bounds; starting from (0, 0) would stretch the box to the
    // screen's origin. Taking minimum and maximum over all corners also covers rotated rectangles:
    // (10,40), (30,10), (60,30) and (40,60) give a box from (10,10) to (60,60).
    for (const Vec2 corner : rt->worldCorners()) {
        const Vec2 p = mapping.canvasToScreen(corner);
        lo = first ? p : Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = first ? p : Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
        first = false;
    }
    return ui::Rect::fromMinMax(lo, hi);
}

Vec2 tapPointOf(const Object& o) {
    return ui::screenPointOf(o);
}

Object* coveringObject(Engine& engine, const Object& o, Vec2 point) {
    updateLayout(engine);
    ui::Graphic* hit = engine.service<ui::EventSystem>().raycast(point);
    if (!hit) return nullptr;
    Object& top = hit->object();
    // A button's label on top of the button counts as reaching it, and so does a parent's graphic.
    // A sibling panel drawn over it does not and is returned.
    if (&top == &o || top.isChildOf(&o) || o.isChildOf(&top)) return nullptr;
    return &top;
}

// Siblings may share a name, so the path is not unique; given back to findTarget() it can lead to
// an earlier object.
std::string pathOf(const Object& o) {
    std::string path = o.name();
    for (const Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace engine::headless
