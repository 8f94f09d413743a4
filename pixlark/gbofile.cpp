#include <pixlark/gbofile.h>

#include <chrono>
#include <thread>

namespace pixlark::gbofile {

namespace {

constexpr int OpenAttempts = 100;

[[noreturn]] void Raise(const std::string& message) { throw EGBOError(message); }

constexpr TGBOFormat Version0{'0', 8, 0, false, 4, DeletedID, {}, Raise};

// What happens between two attempts to open a busy file: a short wait, so that the attempts
// together bridge about 1.5 s in which another tool may let go of the file.
// FIXME: also serve the application's pending messages here once the platform's Application
// object exists, so the host's windows stay responsive while the attempts run.
void BetweenOpenAttempts() { std::this_thread::sleep_for(std::chrono::milliseconds(15)); }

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

TGBOFile::TGBOFile(const std::string& fileName, bool createNew)
    : TGBORecordFile(OpenFile(fileName, createNew), createNew, Version0)
{
}

} // namespace pixlark::gbofile
