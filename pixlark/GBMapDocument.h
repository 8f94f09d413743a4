// The map document of the map editor: the map (size, cells, property definitions and values as
// TGBMapType holds them) and a reference to the tile-set document whose tiles the cells name,
// kept in a GBO file of version 1 as docs/documents.md describes.
#pragma once

#include <pixlark/GBDocumentFile.h>
#include <pixlark/gbconst.h>

#include <string>
#include <string_view>

namespace pixlark {

class TGBTileDocument;

// What is wrong with a tile-set reference, or "" when it follows the rule: 1 to 1024 bytes of
// names separated by single '/', none of them empty, "." or "..", with no backslash and no
// control character. Such a reference names a file in the map's folder or below it and can
// never lead out of it, whatever the map file says.
std::string TileSetReferenceProblem(std::string_view reference);

class TGBMapDocument {
public:
    static constexpr uint16_t FormatVersion = 1; // the newest version this program reads and writes
    static constexpr int32_t MaxSide = 1024; // cells across and down
    static constexpr size_t MaxReferenceLength = 1024;
    // The records of the format (ID; object and third ID are 0).
    static constexpr uint16_t TileSetRecordID = 2;
    static constexpr uint16_t CellsRecordID = 3;
    static constexpr uint16_t PropertiesRecordID = 4;

    TGBMapDocument() = default; // the 10 x 10 map of a new TGBMapType and no reference yet
    TGBMapDocument(const TGBMapDocument&) = delete;
    TGBMapDocument& operator=(const TGBMapDocument&) = delete;

    // Replaces the whole document by the one in fileName; on failure it is left as it was.
    // Raises EGBDocument for a file that is no map document or is damaged (naming the file,
    // record and offset) and what ReadDocumentRecords raises. The tile set is not read.
    void Load(const std::string& fileName);
    // Replaces fileName by this document through SaveDocumentRecords (a file another program
    // has open is reported and left alone). Refuses, with EGBDocument and before anything is
    // written, what Load would refuse: a side above MaxSide, a reference that breaks the rule,
    // a cell's colour group above 2 or GBC palette override above 8 (colour set 7), more than
    // TGBMapType::MaxPropDefs properties, property names longer than 20 characters, more than 65536 initial
    // values per property.
    void Save(const std::string& fileName) const;

    // The document as the records of its file: the header, the reference, the cells, the
    // properties, then OtherRecords. fileName is what refusals name. Refuses as Save does.
    TGBDocumentRecords ToRecords(const std::string& fileName) const;
    // Replaces the document by the one these records (read from fileName) hold, as Load does.
    // Loaded definitions have Loc equal to their index (Loc is not stored).
    void FromRecords(const std::string& fileName, TGBDocumentRecords records);

    // The tile-set document's file name: the reference read against the folder of mapFileName
    // (the current folder for "-", a map read from standard input). Refuses (EGBDocument naming
    // the map) a reference that breaks the rule.
    std::string TileSetFileName(const std::string& mapFileName) const;
    // Sets the reference to tileSetFileName as a path relative to mapFileName's folder, compared
    // name by name without following links. Raises EGBDocument when it lies outside that folder.
    void SetTileSetFileName(const std::string& mapFileName, const std::string& tileSetFileName);
    // Loads the tile-set document the map refers to into tileSet. Failures raise EGBDocument
    // naming the map and, after it, what the tile set's reader said.
    void LoadTileSet(const std::string& mapFileName, TGBTileDocument& tileSet) const;

    TGBMapType Map;
    std::string TileSetReference; // relative, '/' between names
    // Records of the file that this version does not know, in file order; saving writes them
    // back as they are.
    TGBDocumentRecords OtherRecords;

private:
    void Swap(TGBMapDocument& other);
};

} // namespace pixlark
