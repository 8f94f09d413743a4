// Tile-set and map documents on gbtool's command line: read from a file or standard input,
// written to any output the way WriteOutput writes, and never over a document that another
// program has open.
#pragma once

#include <tools/gbtool/cli.h>

#include <pixlark/GBDocumentFile.h>
#include <pixlark/GBMapDocument.h>
#include <pixlark/GBTileDocument.h>

#include <string>

namespace gbtool {

// Load the document in path ("-" for standard input); a refusal names the input.
void LoadTileDocument(const std::string& path, pixlark::TGBTileDocument& doc);
void LoadMapDocument(const std::string& path, pixlark::TGBMapDocument& doc);
// Loads the tile set that the map read from mapPath refers to (a map from standard input
// refers from the current folder).
void LoadMapTileSet(const std::string& mapPath, const pixlark::TGBMapDocument& map, pixlark::TGBTileDocument& tiles);

// Writes a document of these records to out as WriteOutput writes it. An existing document that
// another program has open is refused, "OUT is open in another program", and left as it is.
void WriteDocumentOutput(const std::string& out, const pixlark::TGBDocumentRecords& records);

} // namespace gbtool
