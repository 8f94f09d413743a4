// The map editor's document: the map document it edits, where it lives, and the tile-set
// document its cells name. The map refers to its tile-set document by a path relative to its own
// folder; here the tile set is kept by its full path, and the reference is made anew for
// wherever the map is saved.
#pragma once

#include <pixlark/GBMapDocument.h>
#include <pixlark/GBTileDocument.h>

#include <string>

namespace map_editor {

class TMapFile {
public:
    // The name a map without a file is shown by.
    static constexpr const char* UntitledName = "Untitled";

    // "" for a map that has no file yet.
    const std::string& GetFileName() const { return FileName; }
    // The file name without its folder, or UntitledName.
    std::string DisplayName() const;
    // The tile-set document's full path; "" while the tiles came from elsewhere (a 2bpp file, the
    // tile exchange).
    const std::string& GetTileSetFile() const { return TileSetFile; }

    // A new map without a file over the same tile set: Width x Height cells of tile 0, no
    // properties.
    void New(int32_t Width, int32_t Height);
    // Reads the map document fileName; raises (EGBDocument, the file stream's errors) and leaves
    // everything as it was when it cannot. Then reads the tile-set document it refers to and
    // returns what went wrong with that ("" when nothing did): the map is open then, with no tiles
    // and its reference kept, so that saving it keeps pointing where it pointed.
    std::string Open(const std::string& fileName);
    // Makes tileSetFile the map's tile-set document, reading it into Tiles; raises what the
    // reader raises, changing nothing then. The reference is made when the map is saved.
    void UseTileSet(const std::string& tileSetFile);
    // The tiles of a 2bpp file, as 8 x 8 tiles, with no tile-set document.
    void UseTiles2bpp(const std::string& fileName);
    // Writes the map to its file, or to fileName, which becomes its file, with the reference
    // rewritten for that folder. Raises EGBDocument, the map and its file name unchanged, for a
    // map without a tile-set document, a tile set outside the folder (a map refers only to a
    // tile-set document in its own folder or below), a file another program has open and what
    // the document's writer refuses.
    void Save();
    void SaveAs(const std::string& fileName);

    pixlark::TGBMapDocument Doc; // Doc.Map is the map the views show
    // The tiles the cells name (also when they did not come from a document), the tile size and
    // the colours that came with them. The tile exchange writes into Tiles.Tiles.
    pixlark::TGBTileDocument Tiles;

private:
    std::string FileName;
    std::string TileSetFile;
};

} // namespace map_editor
