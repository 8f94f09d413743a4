#include <tools/gbtool/documents.h>

#include <tools/gbtool/source.h>
#include <tools/gbtool/tempfile.h>

#include <filesystem>

namespace gbtool {

namespace {

// Reads the records of a document input; the record engine needs a real file, so standard
// input and other streams are read from a copy, and messages name the input.
pixlark::TGBDocumentRecords ReadRecords(const std::string& path)
{
    RefuseSameFile(path, "-");
    RefuseOversizedFile(path);
    const FileSource source(path);
    try {
        return pixlark::ReadDocumentRecords(source.Path, source.Display);
    } catch (const platform::Exception& e) {
        Fail(e.what()); // names the input already
    }
}

// Runs a document's reading of records, reporting its refusals as gbtool's failures.
template <class Read>
void Reading(Read read)
{
    try {
        read();
    } catch (const pixlark::EGBDocument& e) {
        Fail(e.what());
    }
}

} // namespace

void LoadTileDocument(const std::string& path, pixlark::TGBTileDocument& doc)
{
    pixlark::TGBDocumentRecords records = ReadRecords(path);
    Reading([&] { doc.FromRecords(DisplayName(path), std::move(records)); });
}

void LoadMapDocument(const std::string& path, pixlark::TGBMapDocument& doc)
{
    pixlark::TGBDocumentRecords records = ReadRecords(path);
    Reading([&] { doc.FromRecords(DisplayName(path), std::move(records)); });
}

void LoadMapTileSet(const std::string& mapPath, const pixlark::TGBMapDocument& map, pixlark::TGBTileDocument& tiles)
{
    Reading([&] {
        RefuseOversizedFile(map.TileSetFileName(DisplayName(mapPath)));
        map.LoadTileSet(DisplayName(mapPath), tiles);
    });
}

void WriteDocumentOutput(const std::string& out, const pixlark::TGBDocumentRecords& records)
{
    std::vector<uint8_t> bytes;
    {
        // The record engine writes a file; its bytes then go out as any output's do.
        const TempFile scratch(std::filesystem::temp_directory_path().string(), 0600, DisplayName(out));
        Reading([&] { pixlark::WriteDocumentRecords(scratch.Path(), records); });
        bytes = ReadInput(scratch.Path());
    }
    try {
        const pixlark::TGBDocumentLock held(out == "-" ? std::string() : out);
        WriteOutput(out, bytes);
    } catch (const pixlark::EGBDocument& e) {
        Fail(e.what());
    } catch (const platform::EStreamError& e) {
        Fail(e.what());
    }
}

} // namespace gbtool
