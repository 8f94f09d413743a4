// Shared plumbing of gbtool's subcommands: the command table, failures that carry their exit
// status, and input and output that accept "-" for the standard streams.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gbtool {

enum ExitStatus : int { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// A failure to report as one line on standard error ("gbtool CMD: MESSAGE") with a status.
class CliError : public std::runtime_error {
public:
    CliError(ExitStatus status, const std::string& message) : std::runtime_error(message), Status(status) {}
    ExitStatus Status;
};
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

// Splits argv-style arguments into options ("--name value" or "--name=value", for the names in
// valueOptions; "--flag" otherwise) and positional arguments. Unknown options are usage errors.
struct ParsedArgs {
    std::vector<std::pair<std::string, std::string>> Options;
    std::vector<std::string> Positional;
    const std::string* Find(std::string_view name) const;
};
ParsedArgs ParseArgs(Args args, std::span<const std::string_view> valueOptions,
                     std::span<const std::string_view> flagOptions = {});

// Runs a program's body and returns its exit status; a failure becomes one line "PROGRAM:
// MESSAGE" on standard error and the status it carries (ExitFailure for any other exception).
int RunProgram(std::string_view program, const std::function<int()>& body);

} // namespace gbtool
