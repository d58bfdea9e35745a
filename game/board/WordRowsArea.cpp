#include "game/board/WordRowsArea.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/board/wordScript.h"

namespace game {

bool WordRowsArea::showWord(const std::string& word) {
    for (const auto& r : rows) {
        wordScript* row = r.get();
        if (!row || !row->isEqual(word)) continue;
        // The row's distance below the content's top, and its height, as drawn.
        const float scale = content() ? content()->localScale().y : 1.0f;
        const float top = -row->object().localPosition().y * scale;
        const float h = engine::ui::rectTransformOf(row->object()).height() * scale;
        scrollIntoView(top - h / 2, h);
        return true;
    }
    return false;
}

}  // namespace game
