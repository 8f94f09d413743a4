// The standard widgets' exhibits for the gallery: panels, labels, shapes, images, speed buttons
// and a hint, each in its usual states.
#pragma once

namespace platform {
class TForm;
}

namespace gallery {

// Panels with every kind of bevel, a border, a window frame and wider bevels.
void AddPanelBevels(platform::TForm& form);
// Panel captions left, centred and right, and a disabled panel.
void AddPanelCaptions(platform::TForm& form);
// Labels: accelerators, "&&", disabled, transparent, word-wrapped, right-justified, centred.
void AddLabels(platform::TForm& form);
// Every kind of shape, with thin and thick pens.
void AddShapes(platform::TForm& form);
// A picture at the corner, centred, stretched, transparent, and an image that took its size.
void AddImages(platform::TForm& form);
// Speed buttons up, pressed, down in a group, flat (at rest, lit, down), disabled, with
// captions in each layout.
void AddSpeedButtons(platform::TForm& form);
// A button with a hint, for OpenHint.
void AddHintButton(platform::TForm& form);
// Rests the pointer on the button until its hint shows below the pointer.
void OpenHint(platform::TForm& form);

} // namespace gallery
