// The gallery's exhibits of windows over a form (menus, drop-down lists, message boxes): each
// is a form built and shown on the headless backend, opened as a user would open it (keys
// pressed on the form), and pictured with every shown window where it lies on the screen.
#pragma once

#include <platform/base/Types.h>
#include <platform/ui/Input.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform {
class TForm;
class THeadlessBackend;
class TMenuItem;
} // namespace platform

namespace gallery {

platform::THeadlessBackend& Headless();

// A key pressed and released on the form's window; the loop runs after it.
void PressKey(platform::TForm& Form, uint16_t Key, platform::TShiftState Shift = 0);

// The pointer moved to At, in client pixels of Form; the loop runs after it.
void MovePointer(platform::TForm& Form, platform::TPoint At);

// A new item at the end of Parent's.
platform::TMenuItem* AddMenuItem(platform::TMenuItem& Parent, const std::string& Caption, uint16_t ShortCut = 0);

struct TScreenExhibit {
    const char* Name;
    int32_t Width;
    int32_t Height;
    std::function<void(platform::TForm&)> Build; // places the components on the form
    // Opens what the picture shows and calls Snap while it is open.
    std::function<void(platform::TForm&, const std::function<void()>& Snap)> Open;
};

// Open of an exhibit that shows the form as it was built.
void SnapAsBuilt(platform::TForm&, const std::function<void()>& Snap);

// Renders each exhibit on a form at (40, 40) into DIR/NAME.png, every shown window where it lies
// on the screen, on the desktop's colour, and prints the path; an open menu closes afterwards.
void RenderScreenExhibits(const std::string& Dir, std::span<const TScreenExhibit> Exhibits);

} // namespace gallery
