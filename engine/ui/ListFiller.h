#pragma once
// What a recycling list view asks of the content it shows. The list keeps only the rows it
// needs for its viewport (plus a small margin) and hands a row that scrolled out back to the
// filler for another position, so a filler must fill every part of a row it reuses.

namespace engine {

class Object;

class ListFiller {
  public:
    virtual ~ListFiller() = default;

    // Number of rows the list shows now; the list asks again when it is reloaded.
    virtual int GetItemCount() = 0;
    // Kind of row at a position; a row is only reused for a position of the same kind.
    virtual int GetItemType(int position) = 0;
    // Fills the row shown at `position`. `row` is a row of `itemType` to reuse, or null when
    // the list has none: the filler then creates one (from its template) and returns it.
    // The list places, parents and shows the returned row.
    virtual Object* GetListItem(int position, int itemType, Object* row) = 0;
};

}  // namespace engine
