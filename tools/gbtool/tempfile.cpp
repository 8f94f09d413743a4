/*
 * Creates temporary files and makes sure that a stopping signal removes them too. Each TempFile
 * takes a slot in a fixed table that the signal handler walks, and gives it up when the file is
 * deleted or renamed into place. The table and the file system are changed together while the
 * signals are blocked. A caller constructs the object, writes, and then either commits or lets the
 * destructor delete the file.
 */
#include <tools/gbtool/tempfile.h>

#include <tools/gbtool/cli.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace gbtool {

namespace {

// The temporary files that exist, for the signal handler: a directory descriptor and a name
// in it. Changed only while the signals are blocked, so the handler never sees half an entry.
struct Entry {
    int DirFd;
    char Name[32];
};
// Limits how many temporary files can exist at once; with all 8 slots taken, the constructor
// fails.
constexpr size_t MaxTempFiles = 8;
std::array<Entry, MaxTempFiles> Entries{};
// volatile sig_atomic_t is the type that a signal handler may portably share with the code it
// interrupts. An Entries element means something only while its flag here is set.
std::array<volatile sig_atomic_t, MaxTempFiles> InUse{};

constexpr std::array<int, 3> CleanupSignals{SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTempFilesAndDie(int signal)
{
    // Only unlinkat and raise are called, both async-signal-safe; allocating or using a
    // std::string here could deadlock or corrupt the heap. That is why Entry holds a plain
    // character array.
    for (size_t i = 0; i < MaxTempFiles; ++i)
        if (InUse[i])
            ::unlinkat(Entries[i].DirFd, Entries[i].Name, 0);
    // The handler was reset to the default on entry and the signal is not blocked: this ends
    // the process as the signal would have.
    ::raise(signal);
}

// Installs the handler once, leaving alone a signal the caller ignores (nohup, background jobs).
void InstallHandler()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int signal : CleanupSignals) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveTempFilesAndDie;
        // SA_RESETHAND restores the default action on entry and SA_NODEFER keeps the signal
        // unblocked, which the closing raise in the handler depends on.
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

// Blocks the cleanup signals for its life.
class SignalsBlocked {
public:
    SignalsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : CleanupSignals)
            sigaddset(&set, signal);
        ::sigprocmask(SIG_BLOCK, &set, &Saved);
    }
    // Restores the saved mask instead of unblocking, so signals that were already blocked before
    // stay blocked.
    ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &Saved, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t Saved;
};

std::string RandomName()
{
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
    // The name takes 8 characters for the prefix and 16 hex digits, 25 bytes with the terminator,
    // so it fits here and in Entry::Name.
    char name[32];
    std::snprintf(name, sizeof name, ".gbtool-%016llx", static_cast<unsigned long long>(random()));
    return name;
}

std::string Reason() { return std::strerror(errno); }

} // namespace

TempFile::TempFile(const std::string& directory, mode_t mode, const std::string& display)
    : Directory(directory), Display(display)
{
    InstallHandler();
    DirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DirFd < 0)
        Fail(display + ": cannot create: " + Reason());
    // Blocking starts before the file is created and lasts until its slot is filled, so no signal
    // can arrive while the file exists but the handler doesn't know of it.
    const SignalsBlocked blocked;
    size_t slot = 0;
    while (slot < MaxTempFiles && InUse[slot])
        ++slot;
    if (slot == MaxTempFiles) {
        ::close(DirFd);
        Fail(display + ": cannot create: too many temporary files");
    }
    // O_EXCL makes openat fail on a name that is taken; only that error leads to another random
    // name, up to 100 in all.
    for (int attempt = 0; attempt < 100 && FileFd < 0; ++attempt) {
        Name = RandomName();
        FileFd = ::openat(DirFd, Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (FileFd >= 0) {
            Entries[slot].DirFd = DirFd;
            std::snprintf(Entries[slot].Name, sizeof Entries[slot].Name, "%s", Name.c_str());
            InUse[slot] = 1;
            Slot = static_cast<int>(slot);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (FileFd < 0) {
        // Saved before close, which may change errno. DirFd is closed by hand because the
        // destructor doesn't run for an object whose constructor failed.
        const std::string reason = Reason();
        ::close(DirFd);
        Fail(display + ": cannot create: " + reason);
    }
}

TempFile::~TempFile()
{
    if (FileFd >= 0)
        ::close(FileFd);
    // A slot is still held only if the file was not committed. DirFd is closed after the slot is
    // released, because the handler uses that descriptor for as long as the flag is set.
    if (Slot >= 0) {
        const SignalsBlocked blocked;
        ::unlinkat(DirFd, Name.c_str(), 0);
        InUse[Slot] = 0;
    }
    ::close(DirFd);
}

std::string TempFile::Path() const { return Directory + "/" + Name; }

// Has to come before Commit, which leaves FileFd at -1.
void TempFile::Write(std::span<const uint8_t> data) { WriteAll(FileFd, data, Display); }

void TempFile::Commit(const std::string& name)
{
    // The first error is the one reported, but close runs even after a failed fsync. FileFd then
    // becomes -1 so that the destructor doesn't close it a second time.
    int error = ::fsync(FileFd) == 0 ? 0 : errno;
    if (::close(FileFd) != 0 && error == 0)
        error = errno;
    FileFd = -1;
    if (error != 0)
        Fail(Display + ": cannot write: " + std::strerror(error));
    const SignalsBlocked blocked;
    if (::renameat(DirFd, Name.c_str(), DirFd, name.c_str()) != 0)
        Fail(Display + ": cannot create: " + Reason());
    // Reached only after a successful rename. If the rename fails, the slot is kept and the
    // destructor still deletes the temporary file.
    InUse[Slot] = 0;
    Slot = -1;
}

} // namespace gbtool
