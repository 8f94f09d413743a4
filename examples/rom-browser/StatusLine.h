// TStatusLine: one line of text on the button face colour under the browser's views: what is
// shown, or why it cannot be. The text is the control's caption; setting it repaints.
#pragma once

#include <platform/ui/CustomControl.h>

namespace rom_browser {

class TStatusLine : public platform::TCustomControl {
public:
    explicit TStatusLine(platform::TComponent* AOwner) : platform::TCustomControl(AOwner) {}

protected:
    void Paint() override;
    void CMTextChanged(platform::TMessage& Message) override;
};

} // namespace rom_browser
