// Test support for the inter-process tests: a private session directory for one test, and
// ipc_peer processes driven by command lines while the test's own transport keeps serving.
#pragma once

#include <platform/session/SocketTransport.h>

#include <sys/types.h>

#include <deque>
#include <string>
#include <vector>

namespace ipctest {

// A fresh session for one test: a private directory under ${TMPDIR:-/tmp} set as
// XDG_RUNTIME_DIR (inherited by the processes the test starts), removed with everything in it
// at the end.
class TTestSession {
public:
    TTestSession();
    ~TTestSession();
    std::string Root; // what XDG_RUNTIME_DIR names
    std::string Directory; // the session directory inside it
};

// One running ipc_peer. Every wait for its output also serves the transport given (if any), so
// the test process answers messages as a real application would. A wait that sees nothing for
// a long time fails the test rather than hang.
class TPeerProcess {
public:
    explicit TPeerProcess(platform::TSocketTransport* serve = nullptr);
    // Runs another helper program that speaks the same way (a "ready" line first), with args.
    TPeerProcess(const std::string& program, platform::TSocketTransport* serve,
                 const std::vector<std::string>& args = {});
    ~TPeerProcess(); // kills the process if it still runs
    TPeerProcess(const TPeerProcess&) = delete;
    TPeerProcess& operator=(const TPeerProcess&) = delete;

    pid_t Pid() const { return Process; }
    void Command(const std::string& line);
    // The first line not taken yet that starts with prefix (or reports an error); lines before
    // it stay to be taken.
    std::string Expect(const std::string& prefix);
    std::string Ask(const std::string& line, const std::string& prefix)
    {
        Command(line);
        return Expect(prefix);
    }
    void Signal(int sig);
    int WaitExit(); // waits for the process to end; its wait status

private:
    bool ReadSome(); // false at end of output
    platform::TSocketTransport* Serve;
    pid_t Process = -1; // kept after it ended, as the tests still name it
    bool Reaped = false;
    int ToPeer = -1;
    int FromPeer = -1;
    std::string Partial;
    std::deque<std::string> Lines;
};

} // namespace ipctest
