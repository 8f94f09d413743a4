/*
 * Starts helper processes for a test and exchanges text lines with them over two pipes. The
 * constructor forks, joins the pipes to the child's standard input and output and waits for its
 * "ready" line; after that Command writes a line and Expect takes one from the queue that ReadSome
 * fills. While it waits, ReadSome also services the test's transport, so a helper that needs an
 * answer from this process is not left blocked.
 */
#include "PeerProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ipctest {

namespace {

constexpr int PatienceMs = 30000; // a safety net against a hung test, not a measurement

} // namespace

TTestSession::TTestSession()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ipc-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed in " + pattern);
    Root = pattern;
    Directory = Root + "/pixlark";
    setenv("XDG_RUNTIME_DIR", Root.c_str(), 1);
}

TTestSession::~TTestSession()
{
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
}

TPeerProcess::TPeerProcess(platform::TSocketTransport* serve) : TPeerProcess(IPC_PEER_PATH, serve) {}

TPeerProcess::TPeerProcess(const std::string& program, platform::TSocketTransport* serve,
                           const std::vector<std::string>& args)
    : Serve(serve)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int in[2], out[2];
    // O_CLOEXEC keeps the original pipe ends out of the executed program, while the copies dup2
    // makes on descriptors 0 and 1 stay open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    Process = fork();
    if (Process == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        // Reached when execv fails; _exit avoids flushing stdio buffers and running exit handlers
        // inherited from the test.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    ToPeer = in[1];
    FromPeer = out[0];
    Expect("ready");
}

TPeerProcess::~TPeerProcess()
{
    if (!Reaped) {
        kill(Process, SIGKILL);
        waitpid(Process, nullptr, 0);
    }
    close(ToPeer);
    close(FromPeer);
}

void TPeerProcess::Command(const std::string& line)
{
    std::string text = line + "\n";
    ASSERT_EQ(write(ToPeer, text.data(), text.size()), static_cast<ssize_t>(text.size())) << line;
}

bool TPeerProcess::ReadSome()
{
    // poll ignores a negative descriptor and leaves its revents 0, so a null Serve is not used
    // below.
    pollfd fds[2] = {{FromPeer, POLLIN, 0}, {Serve ? Serve->EventDescriptor() : -1, POLLIN, 0}};
    int ready = poll(fds, 2, PatienceMs);
    if (ready <= 0)
        return false;
    if (fds[1].revents)
        Serve->Service();
    if (!fds[0].revents)
        return true;
    char chunk[4096];
    ssize_t n = read(FromPeer, chunk, sizeof chunk);
    if (n <= 0)
        return false;
    Partial.append(chunk, static_cast<size_t>(n));
    // A chunk can end inside a line: "ok\ngo" queues "ok" and keeps "go" in Partial for the next
    // read.
    for (size_t end; (end = Partial.find('\n')) != std::string::npos; Partial.erase(0, end + 1))
        Lines.push_back(Partial.substr(0, end));
    return true;
}

std::string TPeerProcess::Expect(const std::string& prefix)
{
    for (;;) {
        for (auto it = Lines.begin(); it != Lines.end(); ++it) {
            if (it->rfind(prefix, 0) == 0 || it->rfind("error", 0) == 0) {
                std::string line = *it;
                Lines.erase(it);
                return line;
            }
        }
        if (!ReadSome()) {
            ADD_FAILURE() << "process " << Process << " ended or fell silent before a line starting with '" << prefix
                          << "'";
            return {};
        }
    }
}

void TPeerProcess::Signal(int sig) { kill(Process, sig); }

int TPeerProcess::WaitExit()
{
    int status = 0;
    waitpid(Process, &status, 0);
    // Keeps the destructor from signalling a pid the system may have given to another process.
    Reaped = true;
    return status;
}

} // namespace ipctest
