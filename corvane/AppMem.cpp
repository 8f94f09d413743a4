/*
 * Maps a named block of shared memory for as long as the object lives, and turns a failure of the
 * mapping into fields the owner can test.
 */
#include <corvane/AppMem.h>

#include <platform/base/StrUtils.h>
#include <platform/session/SharedMemory.h>

#include <algorithm>
#include <exception>

namespace corvane {

std::string TAppMem::MappingName(const std::string& Name)
{
    std::string name = platform::UpperCase(Name);
    std::replace(name.begin(), name.end(), '\\', '@');
    return name;
}

TAppMem::TAppMem(const std::string& Name, int32_t Size, bool ReadOnly, bool& Existed)
{
    Existed = false;
    // Tested before the cast to size_t below, which would turn a size of -1 into the largest value
    // size_t holds.
    if (Size <= 0) {
        Failure = "refusing a shared block of " + platform::IntToStr(Size) + " bytes: " + Name;
        return;
    }
    try {
        Block = std::make_unique<platform::TSharedMemory>(MappingName(Name), static_cast<size_t>(Size),
                                                          ReadOnly ? platform::saReadOnly : platform::saReadWrite);
    } catch (const std::exception& e) {
        Failure = e.what(); // the owner tests Memory
        return;
    }
    Memory = Block->Memory();
    Existed = Block->Existed();
}

TAppMem::~TAppMem() = default;

} // namespace corvane
