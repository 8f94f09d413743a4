// System services of the host: the millisecond tick count, the system metrics (sizes of the
// standard window parts) that controls lay themselves out with, and the system's frame fonts.
#pragma once

#include <platform/graphics/GraphicsObjects.h>

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start (the system's monotonic clock); wraps after 49.7 days.
uint32_t GetTickCount();
// For tests: while Source is set, GetTickCount answers it instead of the system's clock, so a
// test decides when time passes (hints, incremental search); nullptr restores the clock.
void SetTickCountSource(std::function<uint32_t()> Source);

constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t SM_CXVSCROLL = 2; // width of a vertical scroll bar
constexpr int32_t SM_CYHSCROLL = 3; // height of a horizontal scroll bar
constexpr int32_t SM_CXBORDER = 5;
constexpr int32_t SM_CYBORDER = 6;
constexpr int32_t SM_CYVTHUMB = 9; // height of the thumb of a vertical scroll bar
constexpr int32_t SM_CXHTHUMB = 10; // width of the thumb of a horizontal scroll bar
constexpr int32_t SM_CXCURSOR = 13;
constexpr int32_t SM_CYCURSOR = 14;
constexpr int32_t SM_CYMENU = 15; // height of a form's menu bar
constexpr int32_t SM_CYVSCROLL = 20; // height of a vertical scroll bar's arrow
constexpr int32_t SM_CXHSCROLL = 21; // width of a horizontal scroll bar's arrow
constexpr int32_t SM_CXDOUBLECLK = 36;
constexpr int32_t SM_CYDOUBLECLK = 37;
constexpr int32_t SM_CXEDGE = 45;
constexpr int32_t SM_CYEDGE = 46;

// The metric's value in pixels (screen size from the running display backend); 0 for an index
// the platform does not know.
int32_t GetSystemMetrics(int32_t Index);

// The fonts of window frames that the non-client metrics name (SPI_GETNONCLIENTMETRICS).
enum TNonClientFont : uint8_t { ncfCaption, ncfSmallCaption, ncfMenu, ncfStatus, ncfMessage };
// Gives Font the attributes of that system font (its colour stays); the platform's default
// face when the metrics name none.
void GetNonClientFont(TNonClientFont Which, TFont& Font);

} // namespace platform
