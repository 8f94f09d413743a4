// Window handles: 32-bit values unique across all processes of the user's session, so a handle
// sent to another process names one window. A handle is the owning process id shifted left by
// 10 bits plus a per-process window number 0..1022 (Linux process ids fit 22 bits); 0 is no
// window, and 0xFFFF (which no handle takes, as number 1023 is never used) is the broadcast
// address.
#pragma once

#include <cstdint>

namespace platform {

using HWND = uint32_t;

constexpr HWND HWND_BROADCAST = 0xFFFF;
constexpr uint32_t WindowNumberBits = 10;
constexpr uint32_t MaxWindowNumber = (1u << WindowNumberBits) - 2; // 1022

constexpr HWND MakeWindowHandle(uint32_t pid, uint32_t number) { return (pid << WindowNumberBits) | number; }
constexpr uint32_t ProcessOfHandle(HWND h) { return h >> WindowNumberBits; }
constexpr uint32_t NumberOfHandle(HWND h) { return h & ((1u << WindowNumberBits) - 1); }

} // namespace platform
