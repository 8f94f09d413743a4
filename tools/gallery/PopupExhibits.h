// The pop-ups' exhibits for the gallery: combo boxes closed, owner-drawn and dropped down, a
// menu bar with an open submenu, a pop-up menu, a hint and a message box. Each picture shows the form
// and the windows over it where they lie on the screen, on the desktop's colour.
#pragma once

#include <string>

namespace gallery {

// Writes each exhibit to DIR/NAME.png and prints the path.
void RenderPopupExhibits(const std::string& Dir);

} // namespace gallery
