// Corvane's exhibits for the gallery: the recent-files list in an open file menu, directly and in
// its submenu, and expanding buttons at rest, under the pointer and down.
#pragma once

#include <string>

namespace gallery {

// Writes each exhibit to DIR/NAME.png and prints the path.
void RenderCorvaneExhibits(const std::string& Dir);

} // namespace gallery
