# cmake --install: the libraries, their headers and a CMake package with the targets
# Pixlark::platform, Pixlark::corvane and Pixlark::pixlark.
include(CMakePackageConfigHelpers)

set(PIXLARK_INSTALL_TARGETS platform corvane pixlark)
if(TARGET platform_sdl)
  list(APPEND PIXLARK_INSTALL_TARGETS platform_sdl)
endif()
install(TARGETS ${PIXLARK_INSTALL_TARGETS} EXPORT PixlarkTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(layer platform corvane pixlark)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${layer}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${layer}
    FILES_MATCHING PATTERN "*.h" PATTERN "testing" EXCLUDE PATTERN "XProbe.h" EXCLUDE)
endforeach()

set(PIXLARK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pixlark)
install(EXPORT PixlarkTargets NAMESPACE Pixlark:: DESTINATION ${PIXLARK_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PixlarkConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PixlarkConfig.cmake INSTALL_DESTINATION ${PIXLARK_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PixlarkConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PixlarkConfig.cmake ${PROJECT_BINARY_DIR}/PixlarkConfigVersion.cmake
  DESTINATION ${PIXLARK_CMAKE_DIR})
install(TARGETS gbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
