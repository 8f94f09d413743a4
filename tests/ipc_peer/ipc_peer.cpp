// A second process for the inter-process tests. It joins the session of its XDG_RUNTIME_DIR
// with a peer transport, takes one command per line on standard input and reports on standard
// output, one line per event:
//   ready PID                 once listening
//   got MSG WPARAM LPARAM     for every message delivered to it (answered with the set reply)
//   missed MSG                for every notice that a peer skipped messages MSG to it
//   reply N                   answer N from now on                          -> ok
//   relay MSG                 on any other message, broadcast MSG (WParam = the message
//                             received, LParam = own pid) before answering -> ok
//   timeout MS                wait at most MS for peers                      -> ok
//   broadcast MSG W L         -> broadcast PID:STATUS:RESULT ... (by pid; answered, gone,
//                                timedout, hung)
//   send HWND MSG W L         -> result N
//   register NAME             -> message N
//   shm NAME SIZE rw|ro       the platform's block -> block existed=0|1 null=0
//   appmem NAME SIZE rw|ro    Corvane's block      -> block existed=0|1 null=0|1
//   write OFFSET TEXT         -> ok              read OFFSET COUNT -> data HEX
//   close                     lets go of the block -> ok
//   lock PATH                 holds an exclusive flock on PATH (made 0600 if missing) -> ok
//   unlock                    lets go of it -> ok
//   quit                      exits
#include <corvane/AppMem.h>
#include <platform/base/Exception.h>
#include <platform/session/RegisteredMessage.h>
#include <platform/session/SharedMemory.h>
#include <platform/session/SocketTransport.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace platform;

struct TPeer {
    intptr_t Reply = 0;
    uint32_t Relay = 0;
    std::unique_ptr<TSocketTransport> Transport;
    std::unique_ptr<TSharedMemory> Shm;
    std::unique_ptr<corvane::TAppMem> AppMem;
    UniqueFd Held;
    bool Quit = false;

    uint8_t* Block() const { return static_cast<uint8_t*>(Shm ? Shm->Memory() : AppMem ? AppMem->Memory : nullptr); }

    intptr_t Receive(uint32_t msg, uint32_t wParam, uint32_t lParam)
    {
        std::printf("got %u %u %u\n", msg, wParam, lParam);
        std::fflush(stdout);
        if (Relay != 0 && msg != Relay)
            Transport->Broadcast(Relay, msg, static_cast<uint32_t>(getpid()));
        return Reply;
    }

    static const char* StatusName(TPeerStatus status)
    {
        switch (status) {
        case psAnswered: return "answered";
        case psGone: return "gone";
        case psTimedOut: return "timedout";
        case psHung: return "hung";
        }
        return "?";
    }

    std::string Broadcast(uint32_t msg, uint32_t wParam, uint32_t lParam)
    {
        std::vector<TPeerOutcome> outcomes = Transport->BroadcastToPeers(msg, wParam, lParam);
        std::sort(outcomes.begin(), outcomes.end(), [](auto& a, auto& b) { return a.Pid < b.Pid; });
        std::string line = "broadcast";
        for (const TPeerOutcome& o : outcomes)
            line += " " + std::to_string(o.Pid) + ":" + StatusName(o.Status) + ":" + std::to_string(o.Result);
        return line;
    }

    std::string OpenBlock(const std::string& kind, const std::string& name, int32_t size, bool readOnly)
    {
        Shm.reset();
        AppMem.reset();
        if (kind == "appmem") {
            bool existed = true;
            AppMem = std::make_unique<corvane::TAppMem>(name, size, readOnly, existed);
            return "block existed=" + std::to_string(existed) + " null=" + std::to_string(AppMem->Memory == nullptr);
        }
        Shm = std::make_unique<TSharedMemory>(name, static_cast<size_t>(size), readOnly ? saReadOnly : saReadWrite);
        return "block existed=" + std::to_string(Shm->Existed()) + " null=0";
    }

    std::string Run(const std::string& line)
    {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "reply") {
            in >> Reply;
        } else if (command == "relay") {
            in >> Relay;
        } else if (command == "timeout") {
            long ms = 0;
            in >> ms;
            Transport->Timeout = std::chrono::milliseconds(ms);
        } else if (command == "broadcast") {
            uint32_t msg = 0, w = 0, l = 0;
            in >> msg >> w >> l;
            return Broadcast(msg, w, l);
        } else if (command == "send") {
            uint32_t target = 0, msg = 0, w = 0, l = 0;
            in >> target >> msg >> w >> l;
            return "result " + std::to_string(Transport->Send(target, msg, w, l));
        } else if (command == "register") {
            std::string name;
            std::getline(in >> std::ws, name);
            return "message " + std::to_string(RegisterWindowMessage(name));
        } else if (command == "shm" || command == "appmem") {
            std::string name, access;
            int32_t size = 0;
            in >> name >> size >> access;
            return OpenBlock(command, name, size, access == "ro");
        } else if (command == "write") {
            size_t offset = 0;
            std::string text;
            in >> offset >> text;
            std::memcpy(Block() + offset, text.data(), text.size());
        } else if (command == "read") {
            size_t offset = 0, count = 0;
            in >> offset >> count;
            std::string hex;
            char digits[3];
            for (size_t i = 0; i < count; ++i) {
                std::snprintf(digits, sizeof digits, "%02x", Block()[offset + i]);
                hex += digits;
            }
            return "data " + hex;
        } else if (command == "lock") {
            std::string path;
            in >> path;
            Held.Reset(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
            if (!Held.Valid() || flock(Held.Get(), LOCK_EX) != 0)
                return "error cannot lock " + path;
        } else if (command == "unlock") {
            Held.Reset();
        } else if (command == "close") {
            Shm.reset();
            AppMem.reset();
        } else if (command == "quit") {
            Quit = true;
            return "bye";
        } else {
            return "error unknown command " + command;
        }
        return "ok";
    }
};

} // namespace

int main()
{
    TPeer peer;
    peer.Transport = std::make_unique<TSocketTransport>(
        [&peer](HWND, uint32_t msg, uint32_t w, uint32_t l) { return peer.Receive(msg, w, l); });
    peer.Transport->OnMessagesMissed = [](uint32_t msg) {
        std::printf("missed %u\n", msg);
        std::fflush(stdout);
    };
    std::printf("ready %d\n", getpid());
    std::fflush(stdout);

    std::string pending;
    while (!peer.Quit) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {peer.Transport->EventDescriptor(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            peer.Transport->Service();
        if (!fds[0].revents)
            continue;
        char chunk[4096];
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0)
            return 0;
        pending.append(chunk, static_cast<size_t>(n));
        for (size_t end; !peer.Quit && (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::string answer;
            try {
                answer = peer.Run(line);
            } catch (const std::exception& e) {
                answer = std::string("error ") + e.what();
            }
            std::printf("%s\n", answer.c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
