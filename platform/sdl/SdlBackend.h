// The SDL2 display backend, registered as "sdl" when this library is loaded: a program that
// links Pixlark::platform_sdl can choose it (PLATFORM_BACKEND=sdl, or Application's option).
#pragma once

#include <platform/ui/Backend.h>

namespace platform {

// Makes "sdl" known to CreateBackend; loading the library already did it, calling it again
// does no harm.
void RegisterSdlBackend();

} // namespace platform
