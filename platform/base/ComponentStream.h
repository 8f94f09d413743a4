// The component stream: a component, its published properties and the components stored inside
// it, in one versioned binary format (docs/component-streams.md), written and read through the
// classes' property tables. TStream::WriteComponent and TStream::ReadComponent call these.
#pragma once

#include <platform/base/Exception.h>

#include <cstdint>

namespace platform {

class TComponent;
class TStream;

// A component stream that cannot be written or read: damaged or unknown input, a class that is
// not registered, a setter that refused a value. The message names the stream offset (from the
// stream's start) and what was wrong: "Component stream: offset 57: TScrollBar has no published
// property \"Maxx\"".
class EComponentStreamError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// The format's fixed parts and the bounds the reader enforces.
inline constexpr char ComponentStreamSignature[4] = {'P', 'L', 'C', 'S'};
inline constexpr uint16_t ComponentStreamVersion = 1;
inline constexpr int32_t ComponentStreamHeaderSize = 12;
inline constexpr uint32_t MaxComponentStreamBody = 16u << 20; // bytes after the header
// Components nest up to this deep, and so do objects and collections within one component.
inline constexpr int32_t MaxComponentStreamDepth = 32;
inline constexpr int32_t MaxComponentStreamComponents = 4096;
inline constexpr int32_t MaxComponentStreamItems = 65536; // collection items, all collections together

// Writes Root at the stream's position: the header, then Root's class name, name and stored
// published properties, then the components Root.GetChildren gives (each with its own children)
// nested in it. A reference to a component that is neither Root nor a named component Root owns
// cannot be read back, so it raises EComponentStreamError, as does a body over the bound.
void WriteComponentStream(TStream& Stream, TComponent& Root);

// Reads one component from the stream's position, reading no byte past the body the header
// announces and leaving the position after it. With Instance, its class name must match the
// stream's and its properties are read into it; without, a component of the registered class the
// stream names is made (owner nullptr; the caller frees it). Components stored inside are made
// with the root as owner, or, when the root already owns a component of that name and class,
// read into that one; a control's parent is the component it is stored inside. Every component
// read has csLoading from its start until its Loaded, which runs once per component, in reading
// order, after the whole tree and its references are read.
// Damaged input raises EComponentStreamError and leaves nothing the reader made: every component
// it created is freed; Instance and the components it reused keep what was read into them.
TComponent* ReadComponentStream(TStream& Stream, TComponent* Instance);

} // namespace platform
