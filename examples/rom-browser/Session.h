// The ROM browser's scripted session: what a person would do in a few seconds, fed through the
// platform's input path. Used without a display and for the screenshot.
#pragma once

namespace rom_browser {

class TBrowserForm;

// On a folder whose sorted images are at least five, it picks the fourth and then the second
// with the mouse, goes one down and one up again with the arrow keys, and then, on the second
// image: three tiles on (Right), one block on (PageDown), 1 x 2 blocks (B), two blocks on, one
// notch of the wheel towards the user, the scroll bar's down arrow and the page area below its
// thumb, 2 x 2 blocks (B) and one tile back (Left). It ends with the second image selected, its
// tiles shown from byte 192 in 2 x 2 blocks. With fewer images the same input does what it does.
void RunScriptedSession(TBrowserForm& Form);

} // namespace rom_browser
