// Arbitrary bytes as the desktop's file-type files: the same input is the user's globs2 file,
// their mimeapps.list and the desktop entry of app.desktop (each parser skips what it does not
// understand, so one input reaches all three). Lookups never crash, never read past the end, and
// answer only what the files can say.
#include <platform/ui/FileTypes.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "Scratch.h"

using namespace platform;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const char* const Folders[] = {"", "/config", "/data", "/data/mime", "/data/applications", "/none"};

// A private XDG tree for the run, removed at its end: the system's folders are an empty one inside
// it, so nothing installed on the machine takes part.
struct TTree {
    std::string Root = fuzz_scratch::Name("fuzz_filetypes");
    TTree()
    {
        for (const char* sub : Folders)
            ::mkdir((Root + sub).c_str(), 0700);
        ::setenv("XDG_CONFIG_HOME", (Root + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (Root + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (Root + "/none").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (Root + "/none").c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }
    ~TTree()
    {
        for (size_t i = std::size(Folders); i-- > 0;)
            ::rmdir((Root + Folders[i]).c_str());
    }
};

const std::string& Tree()
{
    static const TTree tree;
    return tree.Root;
}

const char* const Files[] = {"/data/mime/globs2", "/config/mimeapps.list", "/data/applications/app.desktop"};

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

bool IsId(const std::string& id)
{
    return id.empty() || (id.size() > 8 && id.compare(id.size() - 8, 8, ".desktop") == 0 &&
                          id.find('/') == std::string::npos && id[0] != '.');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* file : Files)
        WriteFile(Tree() + file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const char* extension : {".a", ".A", ".b"}) {
        const std::string type = MimeTypeOfExtension(extension);
        Check(type.empty() || (type.find('/') != std::string::npos && input.find(type) != std::string::npos));
        const std::string id = DefaultApplicationOf(type.empty() ? "text/x-a" : type);
        Check(IsId(id) && input.find(id) != std::string::npos);
    }
    const std::string exec = DesktopEntryExec("app.desktop");
    Check(exec.size() <= size);
    DesktopEntryExec("kde-app.desktop");
    for (const char* file : Files)
        std::remove((Tree() + file).c_str());
    return 0;
}
