// The tile-set document of the tile editor: the tiles (pixels and colour-set numbers), their
// tile size and the colour settings of the colour controller (palette, colour mode, colour-set
// slot, GBC and SGB colour sets), kept in a GBO file of version 1 as docs/documents.md
// describes.
#pragma once

#include <pixlark/ColorController.h>
#include <pixlark/GBDocumentFile.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/gbconst.h>

#include <string>

namespace pixlark {

class TGBTileDocument {
public:
    static constexpr uint16_t FormatVersion = 1; // the newest version this program reads and writes
    static constexpr int32_t MaxTiles = 65536; // map cells name tiles with 16 bits
    // The records of the format (ID; object and third ID are 0).
    static constexpr uint16_t TilesRecordID = 2;
    static constexpr uint16_t ColorsRecordID = 3;

    // No tiles, 8 x 8, and the colour settings of a new colour controller with the greens as
    // they are defined: identity palette, Pocket mode, slot 0, every GBC set and SGB sets 0-3
    // the four greens, SGB sets 4-7 black.
    TGBTileDocument();
    TGBTileDocument(const TGBTileDocument&) = delete;
    TGBTileDocument& operator=(const TGBTileDocument&) = delete;

    // Replaces the whole document by the one in fileName; on failure it is left as it was.
    // Raises EGBDocument for a file that is no tile-set document or is damaged (naming the file,
    // record and offset) and what ReadDocumentRecords raises.
    void Load(const std::string& fileName);
    // Replaces fileName by this document through SaveDocumentRecords (a file another program
    // has open is reported and left alone). Refuses, with EGBDocument and before anything is
    // written, what Load would refuse: more than MaxTiles tiles, a missing record, a pixel above
    // 3, a colour-set number above 7, a palette entry above 3, a mode or slot outside the model,
    // a colour with a non-zero top byte (a system colour).
    void Save(const std::string& fileName) const;

    // The document as the records of its file: the header, the tiles, the colours, then
    // OtherRecords. fileName is what refusals name. Refuses as Save does.
    TGBDocumentRecords ToRecords(const std::string& fileName) const;
    // Replaces the document by the one these records (read from fileName) hold, as Load does.
    void FromRecords(const std::string& fileName, TGBDocumentRecords records);

    // Puts the colour settings into a controller (mode, slot, palette and both colour sets; the
    // controller rebuilds its tables), or takes them from one.
    void ApplyColors(TGBColorController& controller) const;
    void TakeColors(const TGBColorController& controller);

    TGBTileSize TileSize = gbts8x8;
    TGBTileSet Tiles; // the tile records, owned; a record's bytes outside TileSize are not kept
    TGBPalette Palette{};
    TGBColorMode ColorMode = gbcmPocket;
    int32_t ColorSetSlot = 0;
    TGBColorSets CGBSets{};
    TGBColorSets SGBSets{};
    // Records of the file that this version does not know, in file order; saving writes them
    // back as they are.
    TGBDocumentRecords OtherRecords;

private:
    void Swap(TGBTileDocument& other);
};

} // namespace pixlark
