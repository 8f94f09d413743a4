// The tile editor's scripted session: what a person would do in a few seconds, fed through the
// platform's input path so that every view reacts exactly as to real input. Used without a
// display and for the screenshot.
#pragma once

namespace tile_editor {

class TEditorForm;

// Ends with 16 x 16 tiles in the Game Boy Color mode: tile 1 in colour set 1 with row 2 painted
// with the left pen (value 3) and pixel (5, 5) with the right pen (value 1), bookmarked first;
// tile 0, reached with the Up key, in colour set 2, bookmarked second and selected.
void RunScriptedSession(TEditorForm& Form);

} // namespace tile_editor
