// Arbitrary bytes as a document file, loaded as a tile-set document and as a map document. A
// load either refuses the file with EGBDocument or gives a document that saves and loads again
// into the same records; anything else (a crash, a sanitizer report, a document that does not
// come back the same) is a finding. The input is the file itself.
#include <pixlark/GBMapDocument.h>
#include <pixlark/GBTileDocument.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Scratch.h"

namespace {

std::string Scratch(const char* what) { return fuzz_scratch::Name("fuzz_documents") + "-" + what; }

void WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Loads the file as a Document; a document it gives must come back the same through a file.
template <class Document>
void RoundTrip(const std::string& input, const std::string& copy)
{
    Document doc;
    try {
        doc.Load(input);
    } catch (const pixlark::EGBDocument&) {
        return;
    }
    const pixlark::TGBDocumentRecords records = doc.ToRecords(copy);
    pixlark::WriteDocumentRecords(copy, records);
    Document again;
    again.Load(copy);
    if (again.ToRecords(copy) != records)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string input = Scratch("input"), copy = Scratch("copy");
    WriteFile(input, data, size);
    RoundTrip<pixlark::TGBTileDocument>(input, copy);
    RoundTrip<pixlark::TGBMapDocument>(input, copy);
    std::remove(input.c_str());
    std::remove(copy.c_str());
    return 0;
}
