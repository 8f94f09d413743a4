/*
 * Converts a tile-set document to and from records: a header, the tiles, the colours, and the
 * other records carried along as they came. Writer and reader share the functions that describe a
 * bad value, so both enforce the same ranges. Saving builds and checks all records before the file
 * is handed any of them. Loading fills a temporary document and swaps it in at the end, so a
 * refused file leaves the current document as it was. ApplyColors and TakeColors pass the colour
 * state to and from a controller.
 */
#include <pixlark/GBTileDocument.h>

#include <pixlark/GBTileSet.h>
#include <platform/base/List.h>
#include <platform/base/LittleEndian.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace pixlark {

namespace {

// Four palette entries, the mode, the slot, then two tables of 32 colours at 4 bytes each: 262
// bytes. Must change together with ColorsRecord and ReadColors.
constexpr size_t ColorsRecordSize = 4 + 1 + 1 + 2 * 32 * 4;

// What is wrong with one value of a document, or "" when nothing is. The reader adds where the
// value lies in the file, the writer which file it was to go to.
std::string TileSizeProblem(uint8_t size)
{
    return size <= gbts32x32 ? "" : "tile size " + std::to_string(size) + " is none of the four (0-3)";
}

std::string TileCountProblem(uint64_t count)
{
    // Takes 64 bits so that the writer's signed count and the reader's unsigned one both fit;
    // exactly MaxTiles is accepted.
    return count <= TGBTileDocument::MaxTiles
               ? ""
               : std::to_string(count) + " tiles, more than the " + std::to_string(TGBTileDocument::MaxTiles) +
                     " a tile-set document holds";
}

std::string PixelProblem(size_t tile, int32_t x, int32_t y, uint8_t value)
{
    return value <= 3 ? ""
                      : "tile " + std::to_string(tile) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") holds " + std::to_string(value) + ", and pixel values are 0-3";
}

std::string ColorSetProblem(size_t tile, int32_t slot, uint8_t value)
{
    return value <= 7 ? ""
                      : "tile " + std::to_string(tile) + ": colour set " + std::to_string(value) + " for slot " +
                            std::to_string(slot) + ", and colour sets are 0-7";
}

std::string PaletteProblem(int32_t entry, uint8_t value)
{
    return value <= 3
               ? ""
               : "palette entry " + std::to_string(entry) + " is " + std::to_string(value) + ", and shades are 0-3";
}

std::string ModeProblem(uint32_t mode)
{
    return mode <= gbcmGBCFiltered ? "" : "colour mode " + std::to_string(mode) + " is none of the five (0-4)";
}

std::string SlotProblem(int64_t slot)
{
    return slot == 0 || slot == 1 ? "" : "colour-set slot " + std::to_string(slot) + " is neither 0 nor 1";
}

std::string ColorProblem(const char* sets, size_t index, uint32_t color)
{
    // Colours are $00BBGGRR, so anything above $FFFFFF has a bit set in the top byte.
    if (color <= 0xFFFFFF)
        return "";
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08X", color);
    return std::string(sets) + " colour " + std::to_string(index) + " is " + hex +
           ", and a colour's top byte must be 0 (no system colours)";
}

int32_t TileBytes(TGBTileSize size)
{
    int32_t width = 0, height = 0;
    DetermineTileSize(size, width, height);
    // One byte per pixel plus the two colour-set numbers: 66 bytes for an 8 x 8 tile, 1026 for 32
    // x 32.
    return width * height + 2;
}

void AppendTile(const std::string& fileName, const TGBTile& tile, size_t n, TGBTileSize size,
                std::vector<uint8_t>& data)
{
    int32_t width = 0, height = 0;
    DetermineTileSize(size, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The tile in memory has rows 32 apart, while the record holds only the pixels inside
            // the tile's size, packed without padding.
            const uint8_t value = tile.Pixels[y * 32 + x];
            CheckDocumentValue(fileName, PixelProblem(n, x, y, value));
            data.push_back(value);
        }
    for (int32_t slot = 0; slot < 2; ++slot) {
        CheckDocumentValue(fileName, ColorSetProblem(n, slot, tile.ColorSet[slot]));
        data.push_back(tile.ColorSet[slot]);
    }
}

TGBDocumentRecord TilesRecord(const std::string& fileName, const TGBTileDocument& doc)
{
    // Must come first, because the byte count per tile is derived from this size.
    CheckDocumentValue(fileName, TileSizeProblem(doc.TileSize));
    const int32_t count = doc.Tiles.Tiles.GetCount();
    CheckDocumentValue(fileName, TileCountProblem(static_cast<uint64_t>(count)));
    TGBDocumentRecord record;
    record.ID = TGBTileDocument::TilesRecordID;
    record.Data.push_back(doc.TileSize);
    platform::AppendLE32(record.Data, static_cast<uint32_t>(count));
    // The 5 is the size byte and the 32-bit count already written; reserving the full length
    // spares regrowth while tiles are appended.
    record.Data.reserve(5 + static_cast<size_t>(count) * static_cast<size_t>(TileBytes(doc.TileSize)));
    for (int32_t n = 0; n < count; ++n)
        AppendTile(fileName, TileRecordAt<EGBDocument>(doc.Tiles.Tiles, n, fileName + ": "), static_cast<size_t>(n),
                   doc.TileSize, record.Data);
    return record;
}

void AppendColors(const std::string& fileName, const char* sets, const TGBColorSets& colors, std::vector<uint8_t>& data)
{
    for (size_t i = 0; i < colors.size(); ++i) {
        CheckDocumentValue(fileName, ColorProblem(sets, i, colors[i]));
        platform::AppendLE32(data, colors[i]);
    }
}

TGBDocumentRecord ColorsRecord(const std::string& fileName, const TGBTileDocument& doc)
{
    // The order of the appends below is the record's layout, and ReadColors takes the values in
    // the same order.
    TGBDocumentRecord record;
    record.ID = TGBTileDocument::ColorsRecordID;
    for (int32_t entry = 0; entry < 4; ++entry) {
        CheckDocumentValue(fileName, PaletteProblem(entry, doc.Palette[entry]));
        record.Data.push_back(doc.Palette[entry]);
    }
    CheckDocumentValue(fileName, ModeProblem(doc.ColorMode));
    CheckDocumentValue(fileName, SlotProblem(doc.ColorSetSlot));
    record.Data.push_back(doc.ColorMode);
    record.Data.push_back(static_cast<uint8_t>(doc.ColorSetSlot));
    AppendColors(fileName, "GBC", doc.CGBSets, record.Data);
    AppendColors(fileName, "SGB", doc.SGBSets, record.Data);
    return record;
}

// ---- Reading ----------------------------------------------------------------------------------

void ReadTile(TGBRecordReader& reader, size_t n, TGBTileSize size, TGBTile& tile)
{
    int32_t width = 0, height = 0;
    DetermineTileSize(size, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Taken before the read, which moves the offset on, so that a refusal points at the
            // bad byte itself.
            const int64_t at = reader.FileOffset();
            tile.Pixels[y * 32 + x] = reader.U8();
            reader.Check(at, PixelProblem(n, x, y, tile.Pixels[y * 32 + x]));
        }
    for (int32_t slot = 0; slot < 2; ++slot) {
        const int64_t at = reader.FileOffset();
        tile.ColorSet[slot] = reader.U8();
        reader.Check(at, ColorSetProblem(n, slot, tile.ColorSet[slot]));
    }
}

void ReadTiles(TGBRecordReader reader, TGBTileDocument& doc)
{
    const uint8_t size = reader.U8();
    // The byte has been read already, so its own offset is one back; for the 32-bit count below it
    // is four back.
    reader.Check(reader.FileOffset() - 1, TileSizeProblem(size));
    doc.TileSize = static_cast<TGBTileSize>(size);
    const uint32_t count = reader.LE32();
    reader.Check(reader.FileOffset() - 4, TileCountProblem(count));
    const int32_t bytes = TileBytes(doc.TileSize);
    // The promised size is compared with the record before any tile is allocated, so a false count
    // cannot cause a large allocation. The product is formed in 64 bits; 65536 tiles of 1026 bytes
    // need 67,239,936 bytes plus the 5 in front.
    reader.RequireSize(5 + uint64_t{count} * static_cast<uint64_t>(bytes),
                       std::to_string(count) + " tiles of " + std::to_string(bytes) + " bytes");
    for (uint32_t n = 0; n < count; ++n) {
        auto* tile = platform::GuardAllocation([] { return new TGBTile(); });
        try {
            // If Add throws, the set has not taken the tile, and the handler below must free it.
            // Once added, the tile is freed with the set, so ReadTile may throw without any
            // cleanup here.
            doc.Tiles.Tiles.Add(tile); // owned by the set from here on
        } catch (...) {
            delete tile;
            throw;
        }
        ReadTile(reader, n, doc.TileSize, *tile);
    }
}

void ReadColorSets(TGBRecordReader& reader, const char* sets, TGBColorSets& colors)
{
    for (size_t i = 0; i < colors.size(); ++i) {
        const int64_t at = reader.FileOffset();
        colors[i] = reader.LE32();
        reader.Check(at, ColorProblem(sets, i, colors[i]));
    }
}

void ReadColors(TGBRecordReader reader, TGBTileDocument& doc)
{
    // Checked up front, before the fixed sequence of reads that follows.
    reader.RequireSize(ColorsRecordSize, "the palette, mode, slot and 64 colours");
    for (int32_t entry = 0; entry < 4; ++entry) {
        doc.Palette[entry] = reader.U8();
        reader.Check(reader.FileOffset() - 1, PaletteProblem(entry, doc.Palette[entry]));
    }
    const uint8_t mode = reader.U8();
    reader.Check(reader.FileOffset() - 1, ModeProblem(mode));
    // Cast only after the check, so that the enum never holds a number outside the five modes.
    doc.ColorMode = static_cast<TGBColorMode>(mode);
    doc.ColorSetSlot = reader.U8();
    reader.Check(reader.FileOffset() - 1, SlotProblem(doc.ColorSetSlot));
    ReadColorSets(reader, "GBC", doc.CGBSets);
    ReadColorSets(reader, "SGB", doc.SGBSets);
}

} // namespace

// A new document has the identity palette and the four greens repeated through all eight GBC sets.
// Of the SGB table only the first 16 entries, sets 0 to 3, get the greens; sets 4 to 7 are black.
TGBTileDocument::TGBTileDocument() : Palette{0, 1, 2, 3}
{
    for (size_t i = 0; i < CGBSets.size(); ++i) {
        CGBSets[i] = GameBoyGreens[i % 4];
        SGBSets[i] = i < 16 ? GameBoyGreens[i % 4] : 0x000000;
    }
}

void TGBTileDocument::Load(const std::string& fileName) { FromRecords(fileName, ReadDocumentRecords(fileName)); }

void TGBTileDocument::Save(const std::string& fileName) const { SaveDocumentRecords(fileName, ToRecords(fileName)); }

TGBDocumentRecords TGBTileDocument::ToRecords(const std::string& fileName) const
{
    // The temporary list fixes the order of the known records; the others follow in the order they
    // were read, so that loading and saving again keeps them.
    TGBDocumentRecords records{TGBDocumentContent::Header(TGBDocumentContent::TileSetKind, FormatVersion),
                               TilesRecord(fileName, *this), ColorsRecord(fileName, *this)};
    records.insert(records.end(), OtherRecords.begin(), OtherRecords.end());
    return records;
}

void TGBTileDocument::FromRecords(const std::string& fileName, TGBDocumentRecords records)
{
    // The records are moved in, and the kind and version go along for the content to be matched
    // against.
    TGBDocumentContent content(fileName, std::move(records), TGBDocumentContent::TileSetKind, FormatVersion);
    TGBTileDocument read;
    // Both known records are taken out before Others is asked for the rest; otherwise they would
    // be kept as other records too and written twice on the next save.
    ReadTiles(content.Take(TilesRecordID, "tiles"), read);
    ReadColors(content.Take(ColorsRecordID, "colours"), read);
    read.OtherRecords = content.Others();
    // Reached only when everything was read and checked; the old contents leave with the
    // temporary.
    Swap(read);
}

// Every stored field has to be exchanged here: FromRecords delivers its result through this
// method, so a field left out would keep its old value after a load.
void TGBTileDocument::Swap(TGBTileDocument& other)
{
    std::swap(TileSize, other.TileSize);
    std::swap(Tiles.Tiles, other.Tiles.Tiles);
    std::swap(Palette, other.Palette);
    std::swap(ColorMode, other.ColorMode);
    std::swap(ColorSetSlot, other.ColorSetSlot);
    std::swap(CGBSets, other.CGBSets);
    std::swap(SGBSets, other.SGBSets);
    std::swap(OtherRecords, other.OtherRecords);
}

// Mode and slot are assigned as plain fields, while both colour tables and the palette go through
// the controller's setters.
void TGBTileDocument::ApplyColors(TGBColorController& controller) const
{
    controller.ColorMode = ColorMode;
    controller.ColorSetSlot = ColorSetSlot;
    controller.SetCGBSets(CGBSets);
    controller.SetSGBSets(SGBSets);
    controller.SetPalette(Palette);
}

// The reverse of ApplyColors. Nothing is range-checked at this point; a value out of range is
// refused when ToRecords builds the colours record.
void TGBTileDocument::TakeColors(const TGBColorController& controller)
{
    ColorMode = controller.ColorMode;
    ColorSetSlot = controller.ColorSetSlot;
    CGBSets = controller.CGBSets;
    SGBSets = controller.SGBSets;
    Palette = controller.Palette;
}

} // namespace pixlark
