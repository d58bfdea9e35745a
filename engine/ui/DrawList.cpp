#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// Drawing at which sizes: the image's rectangle, narrowed to the sprite's own aspect ratio
// (centred) when the image keeps it.
Rect imageArea(const Image& img) {
    Rect r = img.rectTransform().rect();
    const Sprite& sp = img.sprite();
    if (img.preserveAspect() && sp.valid() && sp.nativeSize.x > 0 && sp.nativeSize.y > 0 &&
        r.width > 0 && r.height > 0) {
        const float aspect = sp.nativeSize.x / sp.nativeSize.y;
        const Vec2 c = r.center();
        if (r.width / r.height > aspect)
            r = {c.x - r.height * aspect * 0.5f, r.yMin(), r.height * aspect, r.height};
        else
            r = {r.xMin(), c.y - r.width / aspect * 0.5f, r.width, r.width / aspect};
    }
    return r;
}

// Screen pixels per local unit of the node (its canvas mapping times its own scale).
float pixelsPerUnit(const UiNode& node) {
    return node.mapping.scale * std::sqrt(std::fabs(node.toCanvas.determinant()));
}

// Places the text's block in its rectangle by the alignment and, for the focused field's
// text in the visible half of the blink, adds the caret after the last character.
void placeText(DrawItem& item, bool caretShown) {
    const Text& text = *item.text;
    const Rect r = text.rectTransform().rect();
    const int h = static_cast<int>(text.alignment()) % 3,
              v = static_cast<int>(text.alignment()) / 3;
    const TextExtent& e = item.extent;
    const bool shows = e.width > 0 && e.height > 0;
    // An empty block still has a line's height: the caret of an empty field needs one.
    const float bw = shows ? e.width : 0, bh = shows ? e.height : text.fontSize() * 1.15f;
    const float x0 = h == 0 ? r.xMin() : h == 1 ? r.center().x - bw * 0.5f : r.xMax() - bw;
    const float top = v == 0 ? r.yMax() : v == 1 ? r.center().y + bh * 0.5f : r.yMin() + bh;
    item.rect = {x0, top - bh, bw, bh};
    if (!caretShown) return;
    // At least two screen pixels wide.
    const float ppu = pixelsPerUnit(item.node);
    const float cw = std::max(text.fontSize() * 0.06f, ppu > 1e-6f ? 2.0f / ppu : 0.0f);
    if (shows)
        item.caret = Rect{x0 + e.endX, top - e.endTop - e.endHeight, cw, e.endHeight};
    else
        item.caret = Rect{x0, top - bh, cw, bh};
}

}  // namespace

void buildDrawList(Engine& engine, Vec2 screen, TextMeasure& measure, std::vector<DrawItem>& out) {
    out.clear();
    updateLayout(engine, screen);
    std::vector<UiNode> nodes;
    std::vector<const Button*> buttons;
    collectUiNodes(engine, screen, nodes, &buttons);
    // The tint each button puts on its target graphic; the first button (in draw order) that
    // targets a graphic decides.
    std::unordered_map<const Graphic*, Color> tints;
    for (const Button* b : buttons)
        if (const Graphic* g = b->targetGraphic()) tints.emplace(g, b->currentTint());

    const auto* events = engine.findService<EventSystem>();
    const InputField* field = events ? events->focusedField() : nullptr;
    const Text* caretText = field ? field->textComponent() : nullptr;
    const bool blinkOn = std::fmod(engine.time(), 1.0) < 0.5;

    out.reserve(nodes.size());
    for (const UiNode& node : nodes) {
        if (node.clip.empty()) continue;
        DrawItem item;
        item.node = node;
        if (const auto* img = dynamic_cast<const Image*>(node.graphic)) {
            item.image = img;
            item.rect = imageArea(*img);
            if (!(item.rect.width > 0) || !(item.rect.height > 0)) continue;
            item.color = img->color();
            const Sprite& sp = img->sprite();
            if (sp.valid() && sp.kind == SpriteKind::Plain) item.color = item.color * sp.fill;
        } else if (const auto* text = dynamic_cast<const Text*>(node.graphic)) {
            item.text = text;
            item.color = text->color();
        } else {
            continue;
        }
        if (auto it = tints.find(node.graphic); it != tints.end())
            item.color = item.color * it->second;
        item.color.a *= node.alpha;
        if (item.color.a <= 0) continue;
        if (item.text) {
            if (!item.text->text().empty()) item.extent = measure.measure(item);
            placeText(item, blinkOn && item.text == caretText);
        }
        out.push_back(std::move(item));
    }
}

}  // namespace engine::ui
