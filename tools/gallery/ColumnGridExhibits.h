// The column grid's exhibits for the gallery: columns with titles in their own fonts, colours and
// alignments, a read-only column, the ellipsis button of the editor and a pick list dropped down.
#pragma once

#include <string>

namespace gallery {

// Writes each exhibit to DIR/NAME.png, with the windows over the form where they lie on the
// screen, and prints the path.
void RenderColumnGridExhibits(const std::string& Dir);

} // namespace gallery
