// Shared plumbing of gbtool's subcommands: the command table, failures that carry their exit
// status, and input and output that accept "-" for the standard streams.
#pragma once

#include <platform/base/ProgramMain.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gbtool {

using platform::ExitFailure;
using platform::ExitOk;
using platform::ExitUsage;

// Failures reported as "gbtool CMD: MESSAGE": a usage error (status 2, followed by the
// command's usage line) or a failure of the command (status 1).
[[noreturn]] void UsageError(const std::string& message);
[[noreturn]] void Fail(const std::string& message);

using Args = std::span<const std::string>;

struct Command {
    std::string_view Name; // first word(s) after gbtool, e.g. "show"
    std::string_view Usage; // argument synopsis after the name
    std::string_view Summary; // one line for --help
    int (*Run)(Args args); // the arguments after the name
};
// Every subcommand, in --help order.
std::span<const Command> Commands();

// The most any input may hold: twice the largest cartridge ROM. A larger input (or an endless
// one) is refused when it gets there: "NAME: larger than 16777216 bytes, the most gbtool reads".
constexpr size_t MaxInputBytes = 16 << 20;

// Hands a file, or standard input for "-", to `sink` piece by piece, up to MaxInputBytes.
// Errors name the file and the system's reason.
void ReadInputChunks(const std::string& path, const std::function<void(std::span<const uint8_t>)>& sink);
// The whole file, or standard input for "-", as ReadInputChunks reads it.
std::vector<uint8_t> ReadInput(const std::string& path);
// Refuses a regular file larger than MaxInputBytes as ReadInput would, for an input that is
// read where it lies rather than through ReadInput.
void RefuseOversizedFile(const std::string& path);
// True for "-" and for an existing file that is not a regular one (a FIFO, a device, ...):
// what can be read once only, from the start.
bool IsStream(const std::string& path);

// Writes a whole file, or standard output for "-". A regular file (new, or reached through
// symbolic links) is written beside its final name and renamed into place, so a failure never
// leaves a partial output file behind; an existing one keeps its mode (and, where allowed, its
// owner), a new one gets the mode the umask leaves of 0666. A device or FIFO is written to
// directly and stays what it is. Errors name the path as given.
void WriteOutput(const std::string& path, std::span<const uint8_t> data);
void WriteOutput(const std::string& path, std::string_view text);

// Refuses, before anything is read or written, an output that is a regular file and the same
// file as the input (by device and inode, so also through links or standard streams): writing
// it would destroy the input. "-" stands for standard input or output.
void RefuseSameFile(const std::string& in, const std::string& out);

// Writes all of data to fd; errors read "NAME: cannot write: REASON".
void WriteAll(int fd, std::span<const uint8_t> data, const std::string& name);

// A display name for messages: "<stdin>" for "-".
std::string DisplayName(const std::string& path);

} // namespace gbtool
