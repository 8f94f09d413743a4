// Registered window messages: numbers that every process of the user's session agrees on for a
// name, so that programs can signal one another without agreeing on numbers in advance.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr uint32_t FirstRegisteredMessage = 0xC000;
constexpr uint32_t LastRegisteredMessage = 0xFFFF;
constexpr size_t MaxRegisteredNameLength = 4096;

// The message number of name, in FirstRegisteredMessage..LastRegisteredMessage: the same for
// the same name in any ASCII letter case, in every process of the session, for the session's
// lifetime. Returns 0 for a refused name (empty, longer than MaxRegisteredNameLength, containing
// a line break or a zero byte) and when the table is full. Raises ESessionError when the
// session's table cannot be used (directory or table file refused, its lock held by another
// process past SessionLockPatience, I/O failure).
uint32_t RegisterWindowMessage(const std::string& name);

} // namespace platform
