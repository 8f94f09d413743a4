#include <pixlark/ProGboFile.h>

namespace pixlark::ProGboFile {

namespace {

[[noreturn]] void Raise(const std::string& message) { throw EGBOError(message); }

constexpr TGBOFormat Version1{'1', 20, 6, true, 16, DeletedID, {'Z', 'K', 'W', 'R', 'T', 'L'}, Raise};

std::unique_ptr<platform::TFileStream> OpenFile(const std::string& fileName, bool createNew)
{
    return std::make_unique<platform::TFileStream>(fileName,
                                                   createNew ? platform::fmCreate : platform::fmOpenReadWrite);
}

} // namespace

TProGBOFile::TProGBOFile(const std::string& fileName, bool createNew)
    : TGBORecordFile(OpenFile(fileName, createNew), createNew, Version1)
{}

} // namespace pixlark::ProGboFile
