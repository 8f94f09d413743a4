// What the main function of a command-line program needs: its arguments split into options
// and operands, and failures reported as one line "PROGRAM: MESSAGE" on standard error with
// the exit status they carry.
#pragma once

#include <platform/base/Exception.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum TExitStatus : int { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// A failure that ends the program with Status; what() is reported as it is worded.
class EProgramError : public Exception {
public:
    EProgramError(TExitStatus status, std::string message) : Exception(std::move(message)), Status(status) {}
    TExitStatus Status;
};

// A program's arguments as ParseProgramArgs splits them.
struct TProgramArgs {
    std::vector<std::pair<std::string, std::string>> Options; // in order given; a flag's value is ""
    std::vector<std::string> Positional;
    // The value of the last occurrence of option `name`, or nullptr when it was not given.
    const std::string* Find(std::string_view name) const;
};

// Splits arguments (argv without the program name): "--name VALUE" and "--name=VALUE" for the
// names in valueOptions, "--name" for those in flagOptions; "--" ends the options and "-" is
// an operand. An unknown option or a value option without its value raises
// EProgramError(ExitUsage, ...) naming the option.
TProgramArgs ParseProgramArgs(std::span<const std::string> args, std::span<const std::string_view> valueOptions,
                              std::span<const std::string_view> flagOptions = {});

// Runs body and returns its exit status, after flushing standard output. A failure becomes one
// line "PROGRAM: MESSAGE" on standard error: an EProgramError returns its Status (a usage error
// is followed by "usage: USAGE" when usage is given), running out of memory reads "out of
// memory", any other exception returns ExitFailure, and so does output that could not be
// written ("PROGRAM: cannot write standard output").
int RunProgram(std::string_view program, const std::function<int()>& body, std::string_view usage = {});

} // namespace platform
