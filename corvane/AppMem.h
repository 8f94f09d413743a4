// TAppMem: a named block of memory that several running applications of the user see at the
// same time. The first to ask for a name creates the block, zero-filled; later ones open the
// same block and learn that it existed. The block goes when the last of them lets go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class TSharedMemory;
}

namespace corvane {

class TAppMem {
public:
    // Creates or opens the block of name and maps Size bytes of it, writable or read-only.
    // Raises nothing: on failure Memory is nullptr, Existed false and Failure says why.
    // Existed tells whether the block was already there. A second creator with another size
    // gets the existing block; a view larger than that block fails.
    TAppMem(const std::string& Name, int32_t Size, bool ReadOnly, bool& Existed);
    ~TAppMem();
    TAppMem(const TAppMem&) = delete;
    TAppMem& operator=(const TAppMem&) = delete;

    // The block's name as the platform sees it: letters a-z upper-cased, every backslash
    // replaced by '@', so "C:\Tiles\a.dat" becomes "C:@TILES@A.DAT".
    static std::string MappingName(const std::string& Name);

    // This process's view of the block, valid while the object lives; nullptr when the block
    // could not be had. A read-only view faults on any write.
    void* Memory = nullptr;
    // Why Memory is nullptr, naming the file and its fault where a file was at fault (a block or
    // lock file that was refused, a lock held too long); empty when the block is mapped.
    std::string Failure;

private:
    std::unique_ptr<platform::TSharedMemory> Block; // holds the view; also knows its size
};

} // namespace corvane
