// The record engine behind both GBO object-file versions (TGBOFile in gbofile, TProGBOFile in
// ProGboFile): a signature, then records of header + data back to back up to the end of the
// file, walked, found, read, written, appended and marked deleted in place. Hosts use the two
// version classes; this unit holds what they share.
#pragma once

#include <platform/base/RollbackJournal.h>
#include <platform/base/Stream.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pixlark {

// Where a version keeps its header fields; all numbers are little-endian.
struct TGBOFormat {
    char VersionDigit; // fourth byte of the signature "GBO?"
    int32_t HeaderSize; // bytes before a record's data (8 or 20)
    int32_t IDOffset; // ID, then object ID at +2 and, with HasThirdID, third ID at +4
    bool HasThirdID;
    int32_t SizeOffset; // signed 32-bit data size
    uint16_t DeletedID; // the ID that marks a record deleted
    std::array<uint8_t, 20> NewHeader; // how every header this class writes starts (marker)
    void (*Raise)(const std::string& message); // throws the version's EGBOError; never returns
};

// How an object file is opened.
enum TGBOOpenMode : uint8_t {
    gbomCreate, // create the file or empty an existing one, then write the signature; exclusive
    gbomReadWrite, // an existing file, to read and change; exclusive
    // An existing file, to read only: shared with other readers, refused at once (EFOpenError)
    // while a writer holds it, and every operation that would change the file raises.
    gbomReadOnly,
};

// A record's identifiers. Version 0 has no third ID; there it is always 0 and never compared.
struct TGBOKey {
    uint16_t ID;
    uint16_t ObjectID;
    uint16_t ThirdID;
};

// One open object file. The file stays open for the object's life (exclusively, unless read
// only); only the current record's header is held in memory and every change reaches the file
// at once.
//
// A killed process never leaves a change half made. An append cut short (a header or data
// that runs past the end of the file) is an incomplete record, and an incomplete record is no
// record: walks, searches, reads and saves treat it as absent, and the next append cuts it off
// first. A change that overwrites bytes inside the file saves their old content in a rollback
// journal beside it first (platform/base/RollbackJournal.h). A journal left by a writer that
// died is rolled back when the file is next opened with gbomReadWrite, read through (in
// memory) by gbomReadOnly and thrown away by gbomCreate. Every change is flushed to the disk
// before it returns. A change that fails puts the file back as it was and raises; when even
// that fails, the journal stays and every later call that uses the file tries again first.
//
// Damaged files are outside input: a record whose data size is negative is the last one, so
// every walk, search and save ends; nothing is read outside the file, and no caller buffer is
// read or written beyond the count the caller gave.
class TGBORecordFile {
public:
    // Opens fileName as mode says, in one attempt: a missing or held file raises
    // platform::EFOpenError (EFCreateError for gbomCreate) at once. gbomCreate writes the
    // signature; the other modes check it (raising the format's error "This is not a GBO-file"
    // or "This GBO-file version is not supported") and read the first header, if any. A journal
    // beside the file that may not be trusted (a link, not a regular file, another user's or
    // open to others) raises platform::EFOpenError.
    TGBORecordFile(const std::string& fileName, TGBOOpenMode mode, const TGBOFormat& format);
    // The same with a stream its caller opened in the file mode that matches mode (for an opener
    // that has its own way of waiting for a busy file).
    TGBORecordFile(std::unique_ptr<platform::TFileStream> stream, TGBOOpenMode mode, const TGBOFormat& format);
    TGBORecordFile(const TGBORecordFile&) = delete;
    TGBORecordFile& operator=(const TGBORecordFile&) = delete;

    // The file holds no record: it is the signature alone, or an incomplete record follows it.
    bool FileIsEmpty();
    // Reads a header at the stream position; it becomes the current record. A short read keeps
    // the previous values of the bytes it did not reach.
    void ProcessHeader();
    void First(); // the first record becomes current
    // Moves to the record after the current one; on the last record nothing changes.
    void Next();
    // True on the last record (already, not after it) and on an empty file. The walk is:
    // if !FileIsEmpty(): First(); loop { handle the record; if Eof() break; Next(); }
    bool Eof();

    // The current header's fields; on an empty file raise "End of file reached".
    uint16_t GetCurID();
    uint16_t GetCurObjectID();
    int32_t GetCurSize();

    // Read (write) min(count, data size) bytes at the start of the current record's data.
    // LoadData raises "End of file reached" on an empty file.
    void LoadData(void* buffer, int32_t count);
    void SaveData(const void* buffer, int32_t count);
    // SaveData, CreateNewObject, DeleteObject, AssureSpace and SaveTo of a file opened with
    // gbomReadOnly raise the format's error "Cannot change "NAME": the GBO-file is open read-only",
    // whatever their arguments, before they touch the file.

    // Appends a record of size zero bytes (a negative size counts as 0); it becomes current.
    // If the file cannot take all of it, the file is cut back and the current record kept.
    // An incomplete record at the end is cut off first, so the new record is where a walk
    // finds it; after a record with a negative size no walk could, so that raises
    // "This GBO-file is damaged: ..." naming its offset.
    void CreateNewObject(const TGBOKey& key, int32_t size);
    // Marks the current record deleted in the file and in the current header, so a search for
    // its identifiers never takes it for a live record; later records with the same
    // identifiers, which it shadowed, are marked too. The space stays.
    void DeleteObject();
    // Gives the current record room for size data bytes. Records never shrink; a record that
    // must grow is copied to the end of the file (old data, then zeros) before the old one is
    // marked deleted, and if either step fails the file is put back as it was, the old record
    // stays current and intact, and the error is raised.
    void AssureSpace(int32_t size);

    // Finds the first record in file order with the key (deleted records take part under the
    // deleted ID); it becomes current. When there is none, the last record is current. The
    // file is not read when the current record is that first match already.
    bool Locate(const TGBOKey& key);
    // Zeroes size bytes of buffer, then reads the record's data into it if the record exists.
    bool LoadFrom(const TGBOKey& key, int32_t size, void* buffer);
    // Finds or appends the record, grows it to size if needed, and writes size bytes of buffer
    // over the start of its data (a larger record keeps its size and the bytes beyond size).
    void SaveTo(const TGBOKey& key, int32_t size, const void* buffer);

    uint16_t GetCurThirdID(); // version 1 only (0 in version 0); raises like GetCurID
    // The file's size as the records see it: for a reader of a file whose writer died in the
    // middle of a change, the size before that change.
    int64_t GetFileSize() { return FileSize(); }
    // File offset of the current record's first data byte (4 on an empty file).
    int64_t GetDataStart() const { return FCur.DataStart; }
    // File offset of the current record's header.
    int64_t GetHeaderStart() const { return FCur.HeaderStart; }

private:
    using THeader = std::array<uint8_t, 20>; // a record header; HeaderSize bytes of it used

    struct TCursor {
        THeader Header{}; // the current header as last read or written
        int64_t HeaderStart = 4;
        int64_t DataStart = 4;
        bool FirstOfKey = false; // no earlier live record has this record's key
    };

    // What a pass over all whole records finds (see Scan).
    struct TScan {
        int64_t End = 4; // where the last whole record ends; an incomplete one may follow
        int64_t NegativeAt = -1; // header offset of a record with a negative size, which ends the walk
        std::vector<int64_t> Copies; // header offsets of live records with the key, after a given offset
    };

    TGBOKey KeyOf(const THeader& header) const;
    int32_t SizeOf(const THeader& header) const;
    bool Matches(const THeader& header, const TGBOKey& key) const;
    TGBOKey CurKey() const { return KeyOf(FCur.Header); }
    int32_t CurSize() const { return SizeOf(FCur.Header); }
    bool IsCurrent(const TGBOKey& key) const { return Matches(FCur.Header, key); }
    [[noreturn]] void Fail(const std::string& message) const;
    void RequireRecords();
    void RequireWritable();
    void OpenJournal(TGBOOpenMode mode);
    void CheckSignature();
    int64_t FileSize();
    int32_t ReadAt(int64_t at, void* buffer, int32_t count);
    void ReadHeaderAt(int64_t at);
    bool WholeRecordAt(int64_t at);
    void FinishRollBack();
    TScan Scan(const TGBOKey& key, int64_t copiesAfter);
    int64_t PrepareAppend(const TScan& scan);
    void Append(const TGBOKey& key, int32_t size, const uint8_t* data, int32_t dataCount);
    void Grow(int32_t size, const uint8_t* data, int32_t dataCount);
    void WriteRecord(int64_t at, const TGBOKey& key, int32_t size, const uint8_t* data, int32_t dataCount);
    platform::TByteRange IDField(int64_t headerStart) const;
    std::vector<platform::TByteRange> IDFields(int64_t headerStart, const std::vector<int64_t>& copies) const;
    void MarkDeleted(int64_t headerStart);
    void MarkDeletedWithCopies(int64_t headerStart, const std::vector<int64_t>& copies);
    template <class Step>
    void Change(const std::vector<platform::TByteRange>& overwritten, Step step);
    void Undo(const std::optional<platform::TJournalImage>& journal, int64_t formerSize);

    std::unique_ptr<platform::TFileStream> FStream;
    const TGBOFormat& FFormat;
    bool FReadOnly;
    platform::TRollbackJournal FJournal;
    // Read-only: the journal of a writer that died, through which every read goes.
    std::optional<platform::TJournalImage> FReadThrough;
    // A failed change that could not be put back yet; its journal is still on the disk.
    std::optional<platform::TJournalImage> FUnfinished;
    TCursor FCur;
};

} // namespace pixlark
