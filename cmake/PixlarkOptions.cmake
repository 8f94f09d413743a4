# Build options and the compile settings shared by every target of the project.

option(PIXLARK_BUILD_TESTS "Build the unit tests" ${PROJECT_IS_TOP_LEVEL})
option(PIXLARK_BUILD_BENCHMARKS "Build the Google Benchmark programs under bench/" ${PROJECT_IS_TOP_LEVEL})
option(PIXLARK_BUILD_FUZZERS "Build the fuzz targets under fuzz/" ${PROJECT_IS_TOP_LEVEL})
set(PIXLARK_SDL_BACKEND AUTO CACHE STRING "Build the SDL window backend: AUTO (when SDL2 and X11 are found), ON or OFF")
set_property(CACHE PIXLARK_SDL_BACKEND PROPERTY STRINGS AUTO ON OFF)
option(PIXLARK_WERROR "Treat compiler warnings as errors" OFF)
option(PIXLARK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PIXLARK_LIBFUZZER "Link the fuzz targets with libFuzzer, instrument all code for it and sanitize (clang only)" OFF)

add_library(pixlark_build_settings INTERFACE)
target_compile_features(pixlark_build_settings INTERFACE cxx_std_20)
target_compile_options(pixlark_build_settings INTERFACE -Wall -Wextra
  $<$<BOOL:${PIXLARK_WERROR}>:-Werror>)
if(PIXLARK_SANITIZE OR PIXLARK_LIBFUZZER)
  target_compile_options(pixlark_build_settings INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(pixlark_build_settings INTERFACE -fsanitize=address,undefined)
endif()
# libFuzzer is guided by the coverage of the code under test, which lives in the libraries:
# everything is compiled with coverage instrumentation, and only the fuzz targets link the
# fuzzer itself (fuzz/CMakeLists.txt). The other programs of this build find the coverage hooks
# in the sanitizer runtime, which is why a fuzz build is always sanitized.
if(PIXLARK_LIBFUZZER)
  target_compile_options(pixlark_build_settings INTERFACE -fsanitize=fuzzer-no-link)
endif()

# pixlark_library(NAME SOURCES...): one of the project's shared libraries, with a versioned
# soname, the project's warnings, and the alias Pixlark::NAME used by consumers.
function(pixlark_library name)
  add_library(${name} SHARED ${ARGN})
  add_library(Pixlark::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    OUTPUT_NAME ${name} EXPORT_NAME ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PRIVATE $<BUILD_INTERFACE:pixlark_build_settings>)
  target_compile_features(${name} PUBLIC cxx_std_20)
endfunction()
