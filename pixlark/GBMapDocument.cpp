/*
 * Converts a map document to and from GBO records: a header, the tile-set reference, the cells,
 * the properties, then the records it did not recognise. Reader and writer share the functions
 * ending in Problem, which return a message or "", so both apply the same limits. Loading fills a
 * separate document and swaps it in at the end. The cells must be read before the properties,
 * whose values are counted by the map's width and height. The reference is a path relative to the
 * map's folder, and the last methods turn it into a file name and back.
 */
#include <pixlark/GBMapDocument.h>

#include <pixlark/GBTileDocument.h>
#include <platform/base/LittleEndian.h>

#include <cstdio>
#include <filesystem>
#include <utility>

namespace pixlark {

namespace {

namespace fs = std::filesystem;

// Must equal what AppendPropDef writes for a property, 26 bytes; ReadProperties works out the
// record's size from it.
constexpr size_t PropDefBytes = 1 + 1 + 20 + 4; // Attr, name length, name, Extra
constexpr uint32_t MaxInitVals = 65536; // one per tile number

// The reference as messages show it: control characters and bytes beyond ASCII as \xNN.
std::string Printable(std::string_view text)
{
    std::string shown = "\"";
    // Taken as unsigned char: where char is signed, a byte such as 0xE9 would be negative and %02X
    // would print FFFFFFE9. Quotes and backslashes are escaped as well, a quote as \x22, so the
    // shown text has one reading.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    return shown + "\"";
}

std::string NameProblem(std::string_view name)
{
    if (name == "..")
        return "climbs out of the map's folder with \"..\"";
    if (name.empty() || name == ".")
        return "has an empty name or \".\"; names are separated by single '/'";
    return "";
}

// The problem with the reference's characters or names, without the reference itself.
std::string ReferenceDetail(std::string_view reference)
{
    if (reference.empty())
        return "is empty";
    if (reference.size() > TGBMapDocument::MaxReferenceLength)
        return "is " + std::to_string(reference.size()) + " bytes long, more than " +
               std::to_string(TGBMapDocument::MaxReferenceLength);
    if (reference.front() == '/')
        return "is an absolute path; a reference is relative to the map's folder";
    for (unsigned char c : reference) {
        if (c == '\\')
            return "holds a backslash; names are separated by '/'";
        if (c < 0x20 || c == 0x7F)
            return "holds a control character";
    }
    // Checks the names between slashes in turn and returns the first problem, or the last name's
    // "". Both "a//b" and a trailing '/' give an empty name; in the second case start equals the
    // length, which substr still accepts. For the last name slash is npos, and substr cuts the
    // huge count to what is left.
    for (size_t start = 0;;) {
        const size_t slash = reference.find('/', start);
        const std::string problem = NameProblem(reference.substr(start, slash - start));
        if (!problem.empty() || slash == std::string_view::npos)
            return problem;
        start = slash + 1;
    }
}

// Cells and properties: what is wrong with one value, or "" (see GBTileDocument.cpp).
std::string CellProblem(int32_t c, int32_t r, const TGBMapCell& cell)
{
    const std::string where = "cell (" + std::to_string(c) + ", " + std::to_string(r) + "): ";
    if (cell.ColorGroup > 2)
        return where + "colour group " + std::to_string(cell.ColorGroup) + ", and groups are 0-2";
    // The stored number is the colour set plus one, with 0 for no override: 8 names set 7 and
    // passes, 9 names set 8 and is refused. The bits above the low four are not looked at here.
    if (const int gbc = cell.Palette & 0x0F; gbc > 8)
        return where + "GBC palette override " + std::to_string(gbc) + " names colour set " + std::to_string(gbc - 1) +
               ", and colour sets are 0-7";
    return "";
}

std::string SizeProblem(int64_t width, int64_t height)
{
    if (width <= TGBMapDocument::MaxSide && height <= TGBMapDocument::MaxSide)
        return "";
    return "the map is " + std::to_string(width) + "x" + std::to_string(height) + " cells, and a side holds at most " +
           std::to_string(TGBMapDocument::MaxSide);
}

std::string PropCountProblem(int64_t count)
{
    return count <= TGBMapType::MaxPropDefs ? ""
                                            : std::to_string(count) + " properties, more than the " +
                                                  std::to_string(TGBMapType::MaxPropDefs) + " a map holds";
}

std::string InitValsProblem(int64_t count)
{
    return count <= MaxInitVals ? ""
                                : std::to_string(count) + " initial values per property, more than the " +
                                      std::to_string(MaxInitVals) + " tile numbers";
}

std::string NameLengthProblem(int32_t prop, int32_t length)
{
    return length <= 20 ? ""
                        : "property " + std::to_string(prop) + ": a name of " + std::to_string(length) +
                              " characters, more than 20";
}

// ---- Writing ----------------------------------------------------------------------------------

TGBDocumentRecord TileSetRecord(const std::string& fileName, const std::string& reference)
{
    if (const std::string detail = ReferenceDetail(reference); !detail.empty())
        CheckDocumentValue(fileName, "the tile-set reference " + Printable(reference) + " " + detail);
    TGBDocumentRecord record;
    record.ID = TGBMapDocument::TileSetRecordID;
    record.Data.assign(reference.begin(), reference.end());
    return record;
}

void AppendCell(const TGBMapCell& cell, std::vector<uint8_t>& data)
{
    // ReadCells reads the fields in this order. Their 2 + 1 + 1 + 2 = 6 bytes must also equal
    // sizeof(TGBMapCell), by which it computes the record's size.
    platform::AppendLE16(data, cell.Tile);
    data.push_back(cell.ColorGroup);
    data.push_back(cell.Flags);
    platform::AppendLE16(data, cell.Palette);
}

TGBDocumentRecord CellsRecord(const std::string& fileName, const TGBMapType& map)
{
    CheckDocumentValue(fileName, SizeProblem(map.Width, map.Height));
    TGBDocumentRecord record;
    record.ID = TGBMapDocument::CellsRecordID;
    platform::AppendLE16(record.Data, static_cast<uint16_t>(map.Width));
    platform::AppendLE16(record.Data, static_cast<uint16_t>(map.Height));
    record.Data.reserve(4 + static_cast<size_t>(map.Width) * static_cast<size_t>(map.Height) * sizeof(TGBMapCell));
    for (int32_t r = 0; r < map.Height; ++r)
        for (int32_t c = 0; c < map.Width; ++c) {
            const TGBMapCell& cell = map.Cells[static_cast<size_t>(r) * map.Width + c];
            CheckDocumentValue(fileName, CellProblem(c, r, cell));
            AppendCell(cell, record.Data);
        }
    return record;
}

void AppendPropDef(const std::string& fileName, int32_t prop, const TGBPropDef& def, std::vector<uint8_t>& data)
{
    // Must come first: a name above 20 characters would make 20 - name.size() below wrap round to
    // a huge count of padding bytes.
    CheckDocumentValue(fileName, NameLengthProblem(prop, def.Name.Length));
    data.push_back(def.Attr);
    data.push_back(def.Name.Length);
    const std::string_view name = def.Name.View();
    data.insert(data.end(), name.begin(), name.end());
    data.insert(data.end(), 20 - name.size(), 0);
    platform::AppendLE32(data, static_cast<uint32_t>(def.Extra));
}

void AppendValues(const uint16_t* values, size_t count, std::vector<uint8_t>& data)
{
    for (size_t i = 0; i < count; ++i)
        platform::AppendLE16(data, values[i]);
}

TGBDocumentRecord PropertiesRecord(const std::string& fileName, const TGBMapType& map)
{
    // Both counts are checked before they are cast to their stored widths. The record then holds
    // all definitions, the cell values property by property, and the initial values property by
    // property; ReadProperties depends on this order.
    CheckDocumentValue(fileName, PropCountProblem(map.PropCount));
    CheckDocumentValue(fileName, InitValsProblem(map.TileCount));
    TGBDocumentRecord record;
    record.ID = TGBMapDocument::PropertiesRecordID;
    record.Data.push_back(static_cast<uint8_t>(map.PropCount));
    platform::AppendLE32(record.Data, static_cast<uint32_t>(map.TileCount));
    for (int32_t p = 0; p < map.PropCount; ++p)
        AppendPropDef(fileName, p, map.PropDefs[p], record.Data);
    const size_t cells = static_cast<size_t>(map.Width) * static_cast<size_t>(map.Height);
    for (int32_t p = 0; p < map.PropCount; ++p)
        AppendValues(map.GetPropData(p), cells, record.Data);
    for (int32_t p = 0; p < map.PropCount; ++p)
        AppendValues(map.GetPropInitVal(p), static_cast<size_t>(map.TileCount), record.Data);
    return record;
}

// ---- Reading ----------------------------------------------------------------------------------

std::string ReadReference(TGBRecordReader reader)
{
    const std::span<const uint8_t> bytes = reader.Bytes(reader.Left());
    const std::string reference(bytes.begin(), bytes.end());
    if (const std::string detail = ReferenceDetail(reference); !detail.empty())
        reader.Fail("the reference " + Printable(reference) + " " + detail);
    return reference;
}

void ReadCells(TGBRecordReader reader, TGBMapType& map)
{
    const uint16_t width = reader.LE16(), height = reader.LE16();
    reader.Check(reader.FileOffset() - 4, SizeProblem(width, height));
    // Compares the claimed size with the data before the map is resized, so a damaged record
    // cannot ask for cells it does not hold. A 20 x 18 map needs 4 + 360 * 6 = 2164 bytes.
    reader.RequireSize(4 + uint64_t{width} * height * sizeof(TGBMapCell),
                       std::to_string(width) + "x" + std::to_string(height) + " cells");
    map.SetBounds(width, height, false);
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) {
            const int64_t at = reader.FileOffset();
            TGBMapCell& cell = map.Cells[static_cast<size_t>(r) * width + c];
            cell.Tile = reader.LE16();
            cell.ColorGroup = reader.U8();
            cell.Flags = reader.U8();
            cell.Palette = reader.LE16();
            reader.Check(at, CellProblem(c, r, cell));
        }
}

TGBPropDef ReadPropDef(TGBRecordReader& reader, int32_t prop)
{
    TGBPropDef def{};
    // The file holds no Loc; it is set from the property's position.
    def.Loc = prop;
    def.Attr = reader.U8();
    const int64_t at = reader.FileOffset();
    const uint8_t length = reader.U8();
    reader.Check(at, NameLengthProblem(prop, length));
    // All 20 bytes are consumed whatever the length, which leaves the reader at Extra. Bytes
    // beyond the name's length are dropped, and saving writes zeros there.
    const std::span<const uint8_t> name = reader.Bytes(20);
    def.Name.Assign(std::string_view(reinterpret_cast<const char*>(name.data()), length));
    def.Extra = static_cast<int32_t>(reader.LE32());
    return def;
}

void ReadValues(TGBRecordReader& reader, uint16_t* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        values[i] = reader.LE16();
}

void ReadProperties(TGBRecordReader reader, TGBMapType& map)
{
    const uint8_t count = reader.U8();
    reader.Check(reader.FileOffset() - 1, PropCountProblem(count));
    const uint32_t initVals = reader.LE32();
    reader.Check(reader.FileOffset() - 4, InitValsProblem(initVals));
    const uint64_t cells = static_cast<uint64_t>(map.Width) * static_cast<uint64_t>(map.Height);
    // Two properties on a 10 x 10 map with 32 initial values take 5 + 2 * (26 + 2 * (100 + 32)) =
    // 585 bytes. With the size settled here, the loops below cannot run out of data, and nothing
    // is allocated for a false count.
    reader.RequireSize(5 + count * (PropDefBytes + 2 * (cells + initVals)),
                       std::to_string(count) + " properties of " + std::to_string(cells) + " values and " +
                           std::to_string(initVals) + " initial values");
    map.SetTileCount(static_cast<int32_t>(initVals));
    for (int32_t p = 0; p < count; ++p)
        map.InsertPropDef(p, ReadPropDef(reader, p));
    for (int32_t p = 0; p < count; ++p)
        ReadValues(reader, map.GetPropData(p), cells);
    for (int32_t p = 0; p < count; ++p)
        ReadValues(reader, map.GetPropInitVal(p), initVals);
}

// The counts have to travel with the arrays they measure. A member added to TGBMapType must be
// swapped here too, or FromRecords would lose its value on loading.
void SwapMaps(TGBMapType& a, TGBMapType& b)
{
    std::swap(a.Width, b.Width);
    std::swap(a.Height, b.Height);
    std::swap(a.Cells, b.Cells);
    std::swap(a.TileCount, b.TileCount);
    std::swap(a.PropCount, b.PropCount);
    std::swap(a.PropData, b.PropData);
    std::swap(a.PropDefs, b.PropDefs);
    std::swap(a.InitVals, b.InitVals);
}

// The folder references are read against; empty for the current folder.
fs::path FolderOf(const std::string& mapFileName)
{
    return mapFileName == "-" ? fs::path() : fs::path(mapFileName).parent_path();
}

// The absolute form of a name (the current folder for an empty one), without "." and ".." and
// without a trailing '/', so that two names of one place compare equal name by name.
fs::path AbsoluteName(const fs::path& name)
{
    // An absolute name replaces the current folder in the join. An empty name, or one ending in
    // "/.", normalizes to a path such as "/work/maps/", which has no file name, and parent_path
    // removes the '/'. A bare root is kept. This works on the names alone; links are not resolved.
    fs::path normal = (fs::current_path() / name).lexically_normal();
    return normal.has_filename() || !normal.has_relative_path() ? normal : normal.parent_path();
}

} // namespace

std::string TileSetReferenceProblem(std::string_view reference)
{
    const std::string detail = ReferenceDetail(reference);
    return detail.empty() ? "" : "the tile-set reference " + Printable(reference) + " " + detail;
}

void TGBMapDocument::Load(const std::string& fileName) { FromRecords(fileName, ReadDocumentRecords(fileName)); }

// ToRecords finishes before SaveDocumentRecords starts, so a refused value leaves the existing
// file as it was.
void TGBMapDocument::Save(const std::string& fileName) const { SaveDocumentRecords(fileName, ToRecords(fileName)); }

TGBDocumentRecords TGBMapDocument::ToRecords(const std::string& fileName) const
{
    TGBDocumentRecords records{TGBDocumentContent::Header(TGBDocumentContent::MapKind, FormatVersion),
                               TileSetRecord(fileName, TileSetReference), CellsRecord(fileName, Map),
                               PropertiesRecord(fileName, Map)};
    records.insert(records.end(), OtherRecords.begin(), OtherRecords.end());
    return records;
}

void TGBMapDocument::FromRecords(const std::string& fileName, TGBDocumentRecords records)
{
    TGBDocumentContent content(fileName, std::move(records), TGBDocumentContent::MapKind, FormatVersion);
    // Filled apart from this document, so an exception from any record leaves the current content
    // in place.
    TGBMapDocument read;
    read.TileSetReference = ReadReference(content.Take(TileSetRecordID, "tile-set reference"));
    ReadCells(content.Take(CellsRecordID, "cells"), read.Map);
    ReadProperties(content.Take(PropertiesRecordID, "properties"), read.Map);
    // Asked for after the three Takes: a record not yet taken would count as unknown, and
    // ToRecords would then write it twice.
    read.OtherRecords = content.Others();
    Swap(read);
}

void TGBMapDocument::Swap(TGBMapDocument& other)
{
    SwapMaps(Map, other.Map);
    std::swap(TileSetReference, other.TileSetReference);
    std::swap(OtherRecords, other.OtherRecords);
}

std::string TGBMapDocument::TileSetFileName(const std::string& mapFileName) const
{
    // A reference with ".." or a leading '/' raises EGBDocument here before it is joined to the
    // folder. For the map "levels/one.map", the reference "sets/a" gives "levels/sets/a".
    CheckDocumentValue(mapFileName, TileSetReferenceProblem(TileSetReference));
    const fs::path folder = FolderOf(mapFileName);
    return (folder.empty() ? fs::path(TileSetReference) : folder / TileSetReference).string();
}

void TGBMapDocument::SetTileSetFileName(const std::string& mapFileName, const std::string& tileSetFileName)
{
    // Both names are made absolute first, so relative and absolute arguments can be mixed. Seen
    // from "/work/maps", "/work/maps/sets/a" becomes "sets/a", while "/work/sets/a" becomes
    // "../sets/a" and is refused below.
    const fs::path relative = AbsoluteName(tileSetFileName).lexically_relative(AbsoluteName(FolderOf(mapFileName)));
    const std::string reference = relative.generic_string();
    // The path is empty when no relative one exists, as between two drives on Windows. That test
    // must stay first, since an empty path has no first name to compare.
    if (relative.empty() || *relative.begin() == "..")
        throw EGBDocument(mapFileName + ": the tile set " + tileSetFileName +
                          " lies outside the map's folder, where a tile-set reference cannot lead");
    // Refuses what remains, such as the map's folder itself, which comes out as ".". The member is
    // assigned after this, so a refusal keeps the old reference.
    CheckDocumentValue(mapFileName, TileSetReferenceProblem(reference));
    TileSetReference = reference;
}

void TGBMapDocument::LoadTileSet(const std::string& mapFileName, TGBTileDocument& tileSet) const
{
    // Stays outside the try: an error about the reference already names the map, while an error
    // from Load gets the map's name put in front.
    const std::string fileName = TileSetFileName(mapFileName);
    try {
        tileSet.Load(fileName);
    } catch (const platform::Exception& e) {
        throw EGBDocument(mapFileName + ": the tile set it refers to cannot be read: " + e.what());
    }
}

} // namespace pixlark
