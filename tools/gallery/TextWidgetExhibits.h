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

} // namespace gallery
