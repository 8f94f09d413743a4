// GBO object files, version 1 ("GBO1"): records named by an ID, an object ID and a third ID,
// each a 20-byte header (marker "ZKWRTL", ID, object ID, third ID, reserved 0, signed data
// size; little-endian) and its data. ID 65535 marks a deleted record.
#pragma once

#include <pixlark/GBORecordFile.h>
#include <platform/base/Exception.h>

#include <string>

namespace pixlark::ProGboFile {

// Raised with the same messages as gbofile's class of the same name, but a class of its own.
class EGBOError : public platform::Exception {
public:
    using Exception::Exception;
};

constexpr uint16_t DeletedID = 65535;

// This version's header layout, for a TGBORecordFile opened in a mode the class does not offer
// (gbomReadOnly, for readers such as command-line tools).
extern const TGBOFormat RecordFormat;

// The walk and the record operations are TGBORecordFile's; the ones below name records by
// this version's identifiers (and hide the base class's forms that take a TGBOKey).
class TProGBOFile : public TGBORecordFile {
public:
    // With createNew, creates the file (emptying an existing one) as the 4 bytes "GBO1".
    // Otherwise opens it for reading and writing, exclusively, in one attempt: a busy or
    // missing file raises platform::EFOpenError at once.
    TProGBOFile(const std::string& fileName, bool createNew);

    void CreateNewObject(uint16_t id, uint16_t objectId, uint16_t thirdId, int32_t size)
    {
        TGBORecordFile::CreateNewObject({id, objectId, thirdId}, size);
    }
    bool Locate(uint16_t id, uint16_t objectId, uint16_t thirdId)
    {
        return TGBORecordFile::Locate({id, objectId, thirdId});
    }
    bool LoadFrom(uint16_t id, uint16_t objectId, uint16_t thirdId, int32_t size, void* buffer)
    {
        return TGBORecordFile::LoadFrom({id, objectId, thirdId}, size, buffer);
    }
    void SaveTo(uint16_t id, uint16_t objectId, uint16_t thirdId, int32_t size, const void* buffer)
    {
        TGBORecordFile::SaveTo({id, objectId, thirdId}, size, buffer);
    }
};

} // namespace pixlark::ProGboFile
