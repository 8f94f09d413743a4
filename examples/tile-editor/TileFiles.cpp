/*
 * Tells a file's kind from its leading bytes and imports tiles with the matching reader.
 * ImportTiles gathers the tiles in a set of its own and hands the records to the caller's list
 * only after reading has succeeded, so a failed read leaves that list unchanged.
 */
#include <examples/tile-editor/TileFiles.h>

#include <pixlark/GBPicture.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/GBTiles2bpp.h>
#include <platform/base/Exception.h>
#include <platform/base/List.h>
#include <platform/base/Stream.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace tile_editor {

namespace {

constexpr std::array<uint8_t, 4> DocumentSignature{'G', 'B', 'O', '1'};
constexpr std::array<uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The whole file, refused beyond the bound the 2bpp reader keeps too.
std::vector<uint8_t> ReadBounded(const std::string& FileName)
{
    platform::TFileStream in(FileName, platform::fmOpenRead);
    const int64_t size = in.GetSize();
    // The size is checked before the buffer is allocated, which also keeps the later casts to
    // int32_t in range.
    if (size > pixlark::Max2bppFileBytes)
        throw pixlark::EGBPicture(FileName + ": larger than " + std::to_string(pixlark::Max2bppFileBytes) + " bytes");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t at = 0; at < bytes.size();) {
        // A read may deliver fewer bytes than asked for, so the loop continues from where the last
        // one ended.
        const int32_t got = in.Read(bytes.data() + at, static_cast<int32_t>(bytes.size() - at));
        // Without this exit, a file that ends early would keep the loop running forever.
        if (got <= 0)
            throw platform::Exception(FileName + ": shorter than its size of " + std::to_string(size) + " bytes");
        at += static_cast<size_t>(got);
    }
    return bytes;
}

} // namespace

TTileFileKind TileFileKind(const std::string& FileName)
{
    platform::TFileStream in(FileName, platform::fmOpenRead);
    std::array<uint8_t, 8> head{};
    const int32_t got = in.Read(head.data(), static_cast<int32_t>(head.size()));
    // A file may be shorter than the buffer, so the count is checked too: four bytes are enough
    // for a document, while a PNG needs all eight.
    if (got >= 4 && std::equal(DocumentSignature.begin(), DocumentSignature.end(), head.begin()))
        return tfkDocument;
    if (got == 8 && head == PngSignature)
        return tfkPngSheet;
    return tfkRaw2bpp;
}

void ImportTiles(const std::string& FileName, platform::TList& Tiles)
{
    pixlark::TGBTileSet read;
    if (TileFileKind(FileName) == tfkPngSheet) {
        // The position in the array is the pixel value, from white for 0 to black for 3.
        const std::array<platform::TColor, 4> greys{0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};
        pixlark::ImportTileSheetPng(ReadBounded(FileName), greys, FileName, read.Tiles);
    } else {
        pixlark::Load2bppTiles(FileName, read.Tiles);
    }
    if (read.Tiles.GetCount() == 0)
        throw platform::Exception(FileName + ": no tiles");
    for (int32_t n = 0; n < read.Tiles.GetCount(); ++n)
        Tiles.Add(read.Tiles.Get(n));
    // Without this, the set's destructor would free records that the caller's list now points to.
    read.Tiles.Clear(); // the records are the caller's now
}

} // namespace tile_editor
