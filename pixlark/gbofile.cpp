#include <pixlark/gbofile.h>

#include <platform/ui/Application.h>

#include <chrono>
#include <thread>

namespace pixlark::gbofile {

namespace {

constexpr int OpenAttempts = 100;

[[noreturn]] void Raise(const std::string& message) { throw EGBOError(message); }

// What happens between two attempts to open a busy file: the application's pending messages
// are served (so the host's windows stay responsive, and a tool of our own that holds the file
// can let go of it), then a short wait, so that the attempts together bridge about 1.5 s.
void BetweenOpenAttempts()
{
    if (platform::Application)
        platform::Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

std::unique_ptr<platform::TFileStream> OpenFile(const std::string& fileName, bool createNew)
{
    if (createNew)
        return std::make_unique<platform::TFileStream>(fileName, platform::fmCreate);
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<platform::TFileStream>(fileName, platform::fmOpenReadWrite);
        } catch (const platform::EFOpenError&) {
            if (attempt == OpenAttempts)
                throw;
        }
        BetweenOpenAttempts();
    }
}

} // namespace

constinit const TGBOFormat RecordFormat{'0', 8, 0, false, 4, DeletedID, {}, Raise};

TGBOFile::TGBOFile(const std::string& fileName, bool createNew)
    : TGBORecordFile(OpenFile(fileName, createNew), createNew ? gbomCreate : gbomReadWrite, RecordFormat)
{}

} // namespace pixlark::gbofile
