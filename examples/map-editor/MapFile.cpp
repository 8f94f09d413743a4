/*
 * Loads, replaces and saves a map together with the path of the tile-set document it refers to.
 * FileName and TileSetFile are kept as full paths, and SaveAs derives the stored reference from
 * the two. Operations that can fail do the risky part first and change the paths afterwards.
 */
#include <examples/map-editor/MapFile.h>

#include <pixlark/GBTiles2bpp.h>

#include <filesystem>
#include <utility>

namespace map_editor {

namespace fs = std::filesystem;

namespace {

std::string FullPath(const std::string& fileName) { return fs::absolute(fileName).lexically_normal().string(); }

} // namespace

std::string TMapFile::DisplayName() const
{
    return FileName.empty() ? std::string(UntitledName) : fs::path(FileName).filename().string();
}

void TMapFile::New(int32_t Width, int32_t Height)
{
    pixlark::TGBMapType& map = Doc.Map;
    // Deleting from the last property down keeps the remaining indexes valid.
    while (map.PropCount > 0)
        map.DeletePropDef(map.PropCount - 1);
    map.SetBounds(Width, Height, false);
    std::fill(map.Cells.get(), map.Cells.get() + Width * Height, pixlark::TGBMapCell{});
    map.SetTileCount(0);
    Doc.OtherRecords.clear();
    FileName.clear();
}

std::string TMapFile::Open(const std::string& fileName)
{
    Doc.Load(fileName);
    FileName = FullPath(fileName);
    // The map is loaded by now, so the old tiles are dropped before the new set is tried; a
    // failure then shows no tiles rather than another map's.
    TileSetFile.clear();
    Tiles.Tiles.Clear();
    try {
        const std::string tileSet = FullPath(Doc.TileSetFileName(FileName));
        Doc.LoadTileSet(FileName, Tiles);
        // Set only once the set has loaded: an empty TileSetFile makes SaveAs refuse.
        TileSetFile = tileSet;
    } catch (const platform::Exception& e) {
        return e.what();
    }
    return "";
}

void TMapFile::UseTileSet(const std::string& tileSetFile)
{
    Tiles.Load(tileSetFile);
    TileSetFile = FullPath(tileSetFile);
}

void TMapFile::UseTiles2bpp(const std::string& fileName)
{
    // The tiles are read into a set of their own and swapped in afterwards, so an exception from
    // the reader leaves the current tiles in place.
    pixlark::TGBTileSet read;
    pixlark::Load2bppTiles(fileName, read.Tiles);
    std::swap(read.Tiles, Tiles.Tiles.Tiles);
    Tiles.TileSize = pixlark::gbts8x8;
    TileSetFile.clear();
}

void TMapFile::Save()
{
    if (FileName.empty())
        throw pixlark::EGBDocument("the map has no file yet: save it with File, Save As");
    SaveAs(FileName);
}

void TMapFile::SaveAs(const std::string& fileName)
{
    const std::string target = FullPath(fileName);
    if (TileSetFile.empty())
        throw pixlark::EGBDocument(fs::path(target).filename().string() +
                                   ": the map has no tile-set document to refer to; choose one with Map, "
                                   "Tile-set document");
    // Setting the reference changes Doc before the file is written, so the old one is put back if
    // either step throws. FileName follows only after a successful save.
    const std::string oldReference = Doc.TileSetReference;
    try {
        Doc.SetTileSetFileName(target, TileSetFile);
        Doc.Save(target);
    } catch (...) {
        Doc.TileSetReference = oldReference;
        throw;
    }
    FileName = target;
}

} // namespace map_editor
