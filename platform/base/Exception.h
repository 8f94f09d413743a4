// The platform's exception classes. Every error the libraries raise derives from
// platform::Exception, whose what() is the message text exactly as it was worded.
#pragma once

#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// A list, string list or collection was indexed outside 0..Count-1.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// Text that is not a number in the accepted syntax (StrToInt and friends), or an Assign between
// classes that do not know each other.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A checked cast (As<T>) of an object that is not of the class asked for.
class EInvalidCast : public Exception {
public:
    using Exception::Exception;
};

// FindClass was asked for a name no registered class has.
class EClassNotFound : public Exception {
public:
    using Exception::Exception;
};

// An array was indexed outside its bounds ("Array out of bounds").
class EArrayError : public Exception {
public:
    using Exception::Exception;
};

// A picture could not be read, written or addressed (file, format, scan line).
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// An allocation failed. Raised instead of std::bad_alloc wherever the libraries allocate.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
    EOutOfMemory() : Exception("Out of memory") {}
};

// A window, surface or bitmap larger than the platform makes (see MaxSurfaceSide).
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// An operation that the object's current state does not allow (focusing a hidden control, a
// second class registered under a taken name, running out of window handles).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// A stream operation failed. The message names the file (where there is one) and the
// operating system's reason.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// A file stream could not open an existing file, including when another opener holds it.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A file stream could not open an existing file because another opener holds it (its lock).
class EFileInUse : public EFOpenError {
public:
    using EFOpenError::EFOpenError;
};

// A file stream in create mode could not create (or empty) its file.
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Reading from a stream failed (reading past the end is not a failure).
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Writing to a stream or changing its size failed. (A failed seek raises EStreamError.)
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Runs an allocation, turning std::bad_alloc (and a size that cannot exist) into EOutOfMemory.
template <class F>
auto GuardAllocation(F&& allocate) -> decltype(allocate())
{
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

} // namespace platform
