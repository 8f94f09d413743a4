/*
 * Binds the shared record-file code to version 1's layout and exception class.
 */
#include <pixlark/ProGboFile.h>

namespace pixlark::ProGboFile {

namespace {

[[noreturn]] void Raise(const std::string& message) { throw EGBOError(message); }

} // namespace

// Constant-initialised, so other units' static initialisers can already use it.
constinit const TGBOFormat RecordFormat{'1', 20, 6, true, 16, DeletedID, {'Z', 'K', 'W', 'R', 'T', 'L'}, Raise};

TProGBOFile::TProGBOFile(const std::string& fileName, bool createNew)
    : TGBORecordFile(fileName, createNew ? gbomCreate : gbomReadWrite, RecordFormat)
{}

} // namespace pixlark::ProGboFile
