// Rollback journals: changes of a file in place that a killed process cannot leave half made.
// Before a change overwrites bytes of a file, their old content and the file's size go to a
// journal beside it (the file's name + ".journal") and reach the disk; once the change has
// reached the disk the journal is removed. A journal left by a writer that died is rolled back
// by the file's next writer, and read through by a reader, so both see the file as it was.
#pragma once

#include <platform/base/Stream.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Bytes of a file as they were before a change.
struct TSavedBytes {
    int64_t Offset;
    std::vector<uint8_t> Bytes;
};

// What a journal holds: the file's size and the old content of every range a change writes.
struct TJournalImage {
    int64_t Size = 0;
    std::vector<TSavedBytes> Ranges;

    // Turns count bytes read from the changed file at offset into what they were before the
    // change (a read must not reach beyond Size).
    void Restore(int64_t offset, uint8_t* buffer, int32_t count) const;
};

// A byte range a change is about to overwrite; it lies inside the file.
struct TByteRange {
    int64_t Offset;
    int32_t Count;
};

// The journal of one open file. It names the file's journal, writes it before a change, and
// finds, applies and removes it. Journals are made 0600 without following links, and a journal
// is only used when it is a regular file of this user closed to everyone else, is whole
// (checksum) and belongs to this file: the same device, inode and birth time, a file at least
// as large as it was when the journal was written, and the same content at its start and end
// outside the ranges (a fingerprint). Anything else found under the name is stale: Find
// ignores it and Remove deletes it.
class TRollbackJournal {
public:
    explicit TRollbackJournal(TFileStream& file);

    const std::string& GetFileName() const { return FName; }

    // The journal of an unfinished change of this file, or nullopt when there is none (or only a
    // stale one). Raises EFOpenError, naming the file and the journal, when the name holds
    // something that may not be trusted: a link, not a regular file, another user's or a file
    // others may write.
    std::optional<TJournalImage> Find();

    // Saves the old content of ranges and the file's size in a new journal (replacing a stale
    // one) and makes it durable; returns what it saved. On failure raises EWriteError and leaves
    // no journal behind, as far as the file system allows.
    TJournalImage Begin(const std::vector<TByteRange>& ranges);

    // Puts image back into the file, restores its size, makes that durable and removes the
    // journal. Raises EWriteError (the journal then stays for the next attempt).
    void RollBack(const TJournalImage& image);

    // Removes the journal, if there is one, durably. Raises EWriteError.
    void Remove();

private:
    void SyncDirectory();
    // A fault TFileFaultInjection plans for this operation, else the outcome of call: 0, or
    // the errno it failed with.
    template <class Call>
    static int Attempt(Call call);

    TFileStream& FFile;
    std::string FName;
};

} // namespace platform
