// GBO object files (version 1) as documents: a document file's records read whole into memory,
// checked, and written back as a new file that replaces the old one only once it is complete.
// The tile-set and map documents (GBTileDocument, GBMapDocument) define their records on this;
// docs/documents.md describes both formats.
#pragma once

#include <platform/base/Exception.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {
class TFileStream;
}

namespace pixlark {

// A document that cannot be read or saved. The message names the file and, for a damaged file,
// the record and the offset: "level.tilemap: the cells record at offset 44: ...".
class EGBDocument : public platform::Exception {
public:
    using Exception::Exception;
};

// The most records a document file may hold. Ours hold a handful; the bound keeps reading and
// writing back the records of other programs cheap whatever a file claims.
constexpr size_t MaxDocumentRecords = 256;

// One record of a document file: its identifiers and data, and the file offset of its header
// where it was read (-1 for a record made in memory).
struct TGBDocumentRecord {
    uint16_t ID = 0;
    uint16_t ObjectID = 0;
    uint16_t ThirdID = 0;
    std::vector<uint8_t> Data;
    int64_t Offset = -1;

    // The same identifiers and data; where it was read does not count.
    bool operator==(const TGBDocumentRecord& other) const
    {
        return ID == other.ID && ObjectID == other.ObjectID && ThirdID == other.ThirdID && Data == other.Data;
    }
};
using TGBDocumentRecords = std::vector<TGBDocumentRecord>;

// Raises EGBDocument "FILE: PROBLEM" unless problem is "": how a document's writer refuses a
// value its reader would refuse (the reader says TGBRecordReader::Check).
void CheckDocumentValue(const std::string& fileName, const std::string& problem);

// Reads every live record of the version-1 GBO file fileName in file order; deleted records are
// left out. The file is opened read-only, shared with other readers. Raises EGBDocument, naming
// the file, when a writer holds it ("NAME is open in another program"), when it is no GBO file
// of version 1, and when it is damaged: a record with a negative size, bytes after the last
// whole record (a file cut short), two records with the same identifiers, more than
// MaxDocumentRecords records. A file that cannot be opened or read raises the file stream's
// platform::EStreamError, which names it. The other messages call the file `name` when it is
// given (a reader of a copy says what it is a copy of), else fileName.
TGBDocumentRecords ReadDocumentRecords(const std::string& fileName, const std::string& name = "");

// Writes the records in their order as a new version-1 GBO file fileName, created or emptied:
// for a caller that replaces files its own way. Refuses (EGBDocument) records that no reader
// would take back: identifiers used twice or 65535 (a deleted record), more than
// MaxDocumentRecords records.
void WriteDocumentRecords(const std::string& fileName, const TGBDocumentRecords& records);

// Replaces fileName by a file of the records, written beside it and renamed into place once it
// is complete and on the disk (platform::TFileReplacement; a link is followed). An existing
// file is held with TGBDocumentLock meanwhile, so a file that another program has open is
// reported and left as it is.
void SaveDocumentRecords(const std::string& fileName, const TGBDocumentRecords& records);

// Holds an existing file exclusively for the object's life, so that no other program has it
// open while it is replaced; a missing file is not held. A file another program holds raises
// EGBDocument "NAME is open in another program"; a file that cannot be opened raises the file
// stream's platform::EStreamError.
class TGBDocumentLock {
public:
    explicit TGBDocumentLock(const std::string& fileName);
    ~TGBDocumentLock();
    TGBDocumentLock(const TGBDocumentLock&) = delete;
    TGBDocumentLock& operator=(const TGBDocumentLock&) = delete;

private:
    std::unique_ptr<platform::TFileStream> FStream;
};

// The fields of one record, read front to back, for a document's reader. Every failure raises
// EGBDocument "FILE: the NAME record at offset N: DETAIL", N being the record's header offset.
class TGBRecordReader {
public:
    TGBRecordReader(const std::string& fileName, const std::string& recordName, const TGBDocumentRecord& record);

    uint8_t U8();
    uint16_t LE16();
    uint32_t LE32();
    // The next count bytes, valid while the record lives.
    std::span<const uint8_t> Bytes(size_t count);
    // The file offset of the next byte, for details that name one.
    int64_t FileOffset() const;
    size_t Left() const { return FData.size() - FPos; }

    // Refuses a record whose data is not exactly `size` bytes, saying what they would hold.
    void RequireSize(uint64_t size, const std::string& what) const;
    [[noreturn]] void Fail(const std::string& detail) const;
    // Fails with "PROBLEM (offset N)" for a value read at file offset N, unless problem is "".
    void Check(int64_t offset, const std::string& problem) const;

private:
    void Need(size_t count) const;

    std::string FFileName;
    std::string FRecordName;
    std::span<const uint8_t> FData;
    int64_t FOffset;
    size_t FPos = 0;
};

// What every document's records start with: the header record (ID 1) naming the kind of
// document and its format version. A document's reader takes its records from here and keeps
// the ones it does not know.
class TGBDocumentContent {
public:
    // Four ASCII letters naming a kind of document, and what messages call it.
    struct TKind {
        char Magic[4];
        const char* Name;
    };
    static constexpr TKind TileSetKind{{'T', 'S', 'E', 'T'}, "tile-set"};
    static constexpr TKind MapKind{{'T', 'M', 'A', 'P'}, "map"};
    static constexpr uint16_t HeaderID = 1;

    // Checks the header record of records read from fileName: present, of kind `kind`, and of
    // a format version from 1 to maxVersion; else raises EGBDocument naming what it found.
    TGBDocumentContent(const std::string& fileName, TGBDocumentRecords records, const TKind& kind, uint16_t maxVersion);

    uint16_t GetVersion() const { return FVersion; }
    // A reader of the record with ID `id` (object and third ID 0), called `name` in messages;
    // raises EGBDocument when the file has none.
    TGBRecordReader Take(uint16_t id, const std::string& name);
    // The records not taken, header excluded, in file order.
    TGBDocumentRecords Others() const;

    // The header record of a document of `kind` in format `version`.
    static TGBDocumentRecord Header(const TKind& kind, uint16_t version);

private:
    std::string FFileName;
    TGBDocumentRecords FRecords;
    std::vector<bool> FTaken;
    uint16_t FVersion = 0;
};

} // namespace pixlark
