/*
 * Gives a label's visible text, stripping valid tags only when rich text is on.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

namespace engine::ui {

std::string Text::displayedText() const {
    return richText_ ? stripRichText(text_) : text_;
}

}  // namespace engine::ui
