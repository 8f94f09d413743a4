// Shared plumbing of gbtool's subcommands: the command table, failures that carry their exit
// status, and input and output that accept "-" for the standard streams.
#pragma once

#include <platform/base/ProgramMain.h>

#include <cstdint>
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

// Reads a whole file, or standard input for "-". Errors name the file and the system's reason.
std::vector<uint8_t> ReadInput(const std::string& path);
// Writes a whole file, or standard output for "-". A file is written beside its final name and
// renamed into place, so a failure never leaves a partial output file behind.
void WriteOutput(const std::string& path, std::span<const uint8_t> data);
void WriteOutput(const std::string& path, std::string_view text);

// A display name for messages: "<stdin>" for "-".
std::string DisplayName(const std::string& path);

} // namespace gbtool
