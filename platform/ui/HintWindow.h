// THintWindow: the small pop-up that shows a hint: its text on the info colour inside a one-pixel
// frame, placed at a point of the screen above the active form, which keeps the activation.
#pragma once

#include <platform/ui/Popup.h>

#include <string>

namespace platform {

class THintWindow : public TPopupWindow {
public:
    // Hidden; clInfoBk with the text in clInfoText.
    explicit THintWindow(TComponent* AOwner);

    // The window size Hint needs with its lines broken to fit MaxWidth pixels (frame and margins
    // included), as (0, 0, width, height).
    virtual TRect CalcHintRect(int32_t MaxWidth, const std::string& Hint);
    // Shows Hint in Rect (screen pixels), moved left or up as far as needed to stay on the
    // screen.
    virtual void ActivateHint(TRect Rect, const std::string& Hint);

    // A hint takes no input of its own: presses and keys go where they would without it.
    bool PreviewInput(TCustomForm& Window, const TInputEvent& Event) override;

protected:
    void Paint() override;
    // Hides the hint (a modal form is starting); tells no opener.
    void Dismiss(HWND Cause) override;
};

} // namespace platform
