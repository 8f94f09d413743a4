// GBO object files, version 0 ("GBO0"): a host's documents and settings as records named by
// an ID and an object ID, each an 8-byte header (ID, object ID, signed data size; little-endian)
// and its data. ID 255 marks a deleted record.
#pragma once

#include <pixlark/GBORecordFile.h>
#include <platform/base/Exception.h>

#include <string>

namespace pixlark::gbofile {

// Raised with "This is not a GBO-file", "This GBO-file version is not supported" and
// "End of file reached".
class EGBOError : public platform::Exception {
public:
    using Exception::Exception;
};

constexpr uint16_t DeletedID = 255;

// This version's header layout, for a TGBORecordFile opened in a mode the class does not offer
// (gbomReadOnly, for readers such as command-line tools).
extern const TGBOFormat RecordFormat;

// The walk and the record operations are TGBORecordFile's; the ones below name records by
// this version's identifiers (and hide the base class's forms that take a TGBOKey).
class TGBOFile : public TGBORecordFile {
public:
    // With createNew, creates the file (emptying an existing one) as the 4 bytes "GBO0".
    // Otherwise opens it for reading and writing, exclusively; a busy file is tried up to 100
    // times over about 1.5 s before platform::EFOpenError passes to the caller.
    TGBOFile(const std::string& fileName, bool createNew);

    void CreateNewObject(uint16_t id, uint16_t objectId, int32_t size)
    {
        TGBORecordFile::CreateNewObject({id, objectId, 0}, size);
    }
    bool Locate(uint16_t id, uint16_t objectId) { return TGBORecordFile::Locate({id, objectId, 0}); }
    bool LoadFrom(uint16_t id, uint16_t objectId, int32_t size, void* buffer)
    {
        return TGBORecordFile::LoadFrom({id, objectId, 0}, size, buffer);
    }
    void SaveTo(uint16_t id, uint16_t objectId, int32_t size, const void* buffer)
    {
        TGBORecordFile::SaveTo({id, objectId, 0}, size, buffer);
    }
};

} // namespace pixlark::gbofile
