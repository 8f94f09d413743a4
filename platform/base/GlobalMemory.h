// Global memory blocks in the classic style (GlobalAlloc, GlobalLock, ...), as the clipboard hands
// text blocks to and from its callers. A block lives on our own heap until GlobalFree; a handle
// is never reused, so a stale or made-up handle is refused (nullptr, 0, false) instead of reaching
// another block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct TGlobalBlock; // never defined: a handle is only a name for a block
using HGLOBAL = TGlobalBlock*;

// Allocation flags. Every block can move and is shareable, and its bytes always start at zero,
// so the flags are accepted for the classic callers and change nothing.
constexpr uint32_t GMEM_FIXED = 0x0000;
constexpr uint32_t GMEM_MOVEABLE = 0x0002;
constexpr uint32_t GMEM_ZEROINIT = 0x0040;
constexpr uint32_t GMEM_DDESHARE = 0x2000;

// A new block of Bytes zero bytes (0 is allowed); raises EOutOfMemory when it cannot be had.
HGLOBAL GlobalAlloc(uint32_t Flags, size_t Bytes);
// Frees the block; returns nullptr on success, the handle itself when it names no block. A block
// that is still locked is freed all the same (its pointers become invalid).
HGLOBAL GlobalFree(HGLOBAL Block);
// The block's bytes, valid until GlobalFree; nullptr for a handle that names no block. Each call
// adds one to the block's lock count.
void* GlobalLock(HGLOBAL Block);
// Takes one from the lock count; true while the block is still locked after that.
bool GlobalUnlock(HGLOBAL Block);
// The block's size in bytes as it was allocated; 0 for a handle that names no block.
size_t GlobalSize(HGLOBAL Block);

} // namespace platform
