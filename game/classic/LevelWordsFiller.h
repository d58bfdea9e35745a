#pragma once
// The words of the classic level just played, for the list on the level end and game end
// screens: every word the level accepted (targets, bonus and rare words), marked found or
// missed, longest first and of equal length in A-Z order. A row's "?" button opens the
// word's definition card.
//
// Rows ("LevelWordRow" template, built by the scene kit): "Text" (the word), "Kind" (target,
// bonus or rare), "Image_ok" (the found or missed mark), "Button" (the definition).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/ListFiller.h"
#include "engine/ui/Sprite.h"

namespace game {

class LevelWordsFiller : public engine::Component, public engine::ListFiller {
  public:
    enum class Kind { Target, Bonus, Rare };
    struct Row {
        std::string word;
        Kind kind = Kind::Bonus;
        bool found = false;
        bool operator==(const Row&) const = default;
    };

    engine::Template listItemTemplate;
    engine::ui::Sprite okSprite, nokSprite;
    // Where a definition card opens (the screen's canvas); the row's own canvas when unset.
    engine::Ref<engine::Object> cardParent;

    // The level's words from the shared state (the last level played), in list order.
    static std::vector<Row> levelRows();
    static const char* kindName(Kind kind);

    // Takes the rows to show (levelRows() unless a test gives its own).
    void setRows(std::vector<Row> rows) { rows_ = std::move(rows); }
    const std::vector<Row>& rows() const { return rows_; }
    int foundCount() const;

    int GetItemCount() override { return static_cast<int>(rows_.size()); }
    int GetItemType(int) override { return 0; }
    engine::Object* GetListItem(int position, int itemType, engine::Object* obj) override;

  private:
    std::vector<Row> rows_;
};

}  // namespace game
