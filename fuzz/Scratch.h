// Where the fuzz programs keep the files they work on. Every input of a file-based target is
// written and opened again, so the folder is memory-backed /dev/shm where the system offers it
// (about twice the speed of a disk); else TMPDIR, else /tmp. Names carry the process id, so
// parallel runs (-jobs, -workers) do not meet.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz_scratch {

inline std::string Folder()
{
    if (::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Folder()/PREFIX-PID, for a file or a folder of the run's own.
inline std::string Name(const std::string& Prefix)
{
    return Folder() + "/" + Prefix + "-" + std::to_string(::getpid());
}

// A new folder of the run's own under Folder(); empty when it cannot be made.
inline std::string MakeFolder(const std::string& Prefix)
{
    std::string pattern = Folder() + "/" + Prefix + "-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string{};
}

} // namespace fuzz_scratch
