# What the Windows cross build takes from the build machine: CLI11, which is
# header-only, and GoogleTest, built here from Debian's sources for MinGW.
# Only the folders themselves are put on the include path, never the
# machine's /usr/include, whose C headers are not MinGW's.
set(HARNOX_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HARNOX_HOST_HEADERS})
if(NOT EXISTS ${HARNOX_HOST_HEADERS}/CLI)
  file(CREATE_LINK /usr/include/CLI ${HARNOX_HOST_HEADERS}/CLI SYMBOLIC)
endif()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${HARNOX_HOST_HEADERS})
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${HARNOX_HOST_HEADERS})

set(HARNOX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
