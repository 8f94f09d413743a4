// The text widgets' exhibits for the gallery: edit boxes, list boxes and string grids in the
// states a user meets them in.
#pragma once

namespace platform {
class TForm;
}

namespace gallery {

// Five edit boxes down `form`: empty, with text, focused with a selection, disabled, read-only.
// Shows the form (the focus needs it).
void AddEdits(platform::TForm& form);
// A list box at (10, 10) of twenty items with item 3 selected, focused; `scrolled` scrolls it so
// that item 12 is selected near the bottom.
void AddListBox(platform::TForm& form, bool scrolled);
// A string grid at (10, 10) with headings in its fixed row and column and a selected cell; with
// `editing`, the grid has the focus and the cell's editor is open with part of its text typed.
void AddStringGrid(platform::TForm& form, bool editing);

} // namespace gallery
