// Makes the folders the ROM browser's session tests run on, from RomFolder.h:
//   make_rom_folders DIR   writes DIR/rom-folder/ and DIR/rom-folder-large/, replacing them
// Beside the images, the main folder holds what the browser must not list: a text file, an
// image of another console's extension, and a folder, a FIFO (which would block a reader) and
// a dangling link named like images.
#include "RomFolder.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const cartimage::Bytes& bytes, size_t size)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file larger than its bytes is extended with a hole: no disk space for the zeros.
    if (size > bytes.size())
        fs::resize_file(path, size);
}

void WriteCart(const fs::path& folder, const rom_folder_test::TTestCart& cart)
{
    Write(folder / cart.FileName, rom_folder_test::FileBytes(cart), cart.FileSize);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_rom_folders DIR\n");
        return 2;
    }
    try {
        const fs::path main = fs::path(argv[1]) / "rom-folder", large = fs::path(argv[1]) / "rom-folder-large";
        for (const fs::path& folder : {main, large}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        for (const rom_folder_test::TTestCart& cart : rom_folder_test::MainFolder())
            WriteCart(main, cart);
        WriteCart(large, rom_folder_test::LargeFolderCart());
        Write(main / "readme.txt", {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 'r', 't'}, 0);
        Write(main / "zeta.gba", cartimage::MakeImage({.Title = "OTHER"}), 0);
        fs::create_directories(main / "more.gb");
        if (mkfifo((main / "pipe.gb").c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the FIFO pipe.gb");
        fs::create_symlink("nowhere.gb", main / "gone.gb");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_rom_folders: %s\n", e.what());
        return 1;
    }
    return 0;
}
