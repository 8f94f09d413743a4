// Mouse buttons and the shift state that accompany mouse and key events.
#pragma once

#include <cstdint>

namespace platform {

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// A set of TShiftStateFlag values.
enum TShiftStateFlag : uint8_t {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};
using TShiftState = uint8_t;

} // namespace platform
