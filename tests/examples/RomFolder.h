// The folders the ROM browser's tests give it, made by our own image writer (CartImage.h), and
// what the browser must list for each image: the name from its header (or its file name when
// it has no title) and whether it is a colour cartridge.
#pragma once

#include <CartImage.h>

#include <pixlark/GBCartHeader.h>

#include <array>
#include <cstdint>
#include <string>

namespace rom_folder_test {

struct TTestCart {
    const char* FileName;
    cartimage::TCartFields Fields;
    size_t FileSize; // the file's size; more than the image's for a file that is too large
    const char* Listed;
    bool Colour;
};

// In the browser's order (the byte order of the names); the folder also holds files and a
// folder the browser must leave out (see make_rom_folders.cpp).
inline const std::array<TTestCart, 5>& MainFolder()
{
    static const std::array<TTestCart, 5> carts{{
        {"alpha.gb", {.Title = "ALPHA TILES", .Tiles = cartimage::PatternTiles(600)}, 0x8000, "Alpha tiles", false},
        // Tiles from the start, the header over them: every offset shows tiles.
        {"beta.gbc",
         {.Title = "BETA COLOR",
          .CGBFlag = 0x80,
          .CartType = 0x1B,
          .ROMSizeCode = 0x01,
          .RAMSizeCode = 0x02,
          .Size = 0x10000,
          .TileOffset = 0,
          .Tiles = cartimage::ShapeTiles(4096)},
         0x10000,
         "Beta color",
         true},
        {"big.gb", {.Title = "HUGE", .Size = 0x150}, pixlark::MaxGBCartImageBytes + 1, "Huge", false},
        // Too short for a title: listed by its file name.
        {"delta.gb", {.Size = 0x150, .TileOffset = 0, .Tiles = cartimage::PatternTiles(18)}, 0x120, "delta.gb", false},
        {"gamma.GB", {.Title = "GAMMA ONLY", .CGBFlag = 0xC0}, 0x8000, "Gamma only", true},
    }};
    return carts;
}

// A folder whose one image is too large to show.
inline const TTestCart& LargeFolderCart()
{
    static const TTestCart cart{
        "huge.gb", {.Title = "HUGE", .Size = 0x150}, pixlark::MaxGBCartImageBytes + 1, "Huge", false};
    return cart;
}

// The bytes of the file: the image, cut or (sparsely, in the file) extended with zeros.
inline cartimage::Bytes FileBytes(const TTestCart& cart)
{
    cartimage::Bytes bytes = cartimage::MakeImage(cart.Fields);
    bytes.resize(std::min(bytes.size(), cart.FileSize));
    return bytes;
}

} // namespace rom_folder_test
