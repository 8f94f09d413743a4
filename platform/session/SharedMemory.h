// Named blocks of memory that the processes of one user's session map at the same time. The
// first user of a name creates the block, zero-filled; later users open it and learn that it
// existed. A block goes when its last user lets go, also when users died without letting go.
#pragma once

#include <platform/base/UniqueFd.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum TSharedAccess : unsigned char { saReadWrite, saReadOnly };

class TSharedMemory {
public:
    // Creates or opens the block name in directory (empty: SessionDirectory()) and maps size
    // bytes of it. A new block is made exactly size bytes long and zero-filled; an existing one
    // keeps its size, and asking for more than it has is refused. A read-only view is mapped
    // from a read-only descriptor, so neither a write nor mprotect can make it writable.
    // Raises ESessionError (empty name, size 0, name too long, block or lock file refused, the lock
    // held past SessionLockPatience, I/O failure).
    TSharedMemory(std::string_view name, size_t size, TSharedAccess access, const std::string& directory = {});
    ~TSharedMemory();
    TSharedMemory(const TSharedMemory&) = delete;
    TSharedMemory& operator=(const TSharedMemory&) = delete;

    // This object's view; valid until the object goes. Writes are seen at once by every view.
    void* Memory() const { return View; }
    size_t Size() const { return ViewSize; }
    // Whether the block was already in use by someone when this object opened it.
    bool Existed() const { return Found; }

    // The block's file name in the session directory: "mem-" and the name with every byte
    // outside A-Z a-z 0-9 - _ . @ written as %XX. Different names give different files, and no
    // name gives a path separator, so no name leads outside the directory.
    static std::string EncodeName(std::string_view name);

private:
    void OpenOrCreate(size_t size);
    void MapView(TSharedAccess access);

    std::string Path;
    std::string LockPath;
    UniqueFd Block; // read-write; holds a shared flock for as long as this object uses the block
    void* View = nullptr;
    size_t ViewSize = 0;
    bool Found = false;
};

} // namespace platform
