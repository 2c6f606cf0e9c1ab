# Fails the build when a source includes a header of a folder that its own
# folder may not use. Each row: a folder, then the folders it may include
# besides its own; a folder within a folder (platform/qt, sim/chip) is a
# folder of its own here.
#   cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
set(layers
  "decoder|"
  "resources|"
  "symbols|platform"
  "platform|resources"
  "platform/qt|platform resources"
  "platform/win32|platform resources"
  "link|decoder platform"
  "flash|link decoder platform symbols"
  "views|link decoder platform symbols"
  "app|views flash link decoder platform resources symbols"
  "cli|views flash link decoder platform resources symbols"
  "main|app cli platform"
  "bench|app cli views flash link decoder platform platform/qt resources symbols sim/host sim/board sim/chip sim/cpu12"
  "sim/cpu12|decoder"
  "sim/chip|sim/cpu12 decoder"
  "sim/board|sim/chip sim/cpu12 decoder"
  "sim/host|sim/board sim/chip sim/cpu12 decoder"
  "packaging|platform/qt resources"
  "fuzz|cli views flash link decoder platform symbols sim/host sim/board sim/chip sim/cpu12")

set(known)
foreach(row IN LISTS layers)
  string(REGEX REPLACE "\\|.*" "" folder "${row}")
  list(APPEND known "${folder}")
endforeach()

set(faults 0)
foreach(row IN LISTS layers)
  string(REGEX REPLACE "\\|.*" "" folder "${row}")
  string(REGEX REPLACE ".*\\|" "" allowed "${row}")
  separate_arguments(allowed)
  file(GLOB sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      # The folder is the path's up to the file's name.
      if(NOT line MATCHES "^#include \"([a-z0-9_/]+)/[^/\"]+\"")
        continue()
      endif()
      set(used "${CMAKE_MATCH_1}")
      if(used STREQUAL folder OR NOT used IN_LIST known OR used IN_LIST allowed)
        continue()
      endif()
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
      message(SEND_ERROR "${shown}: ${line}: ${folder}/ may not use ${used}/")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run up or across a layer")
endif()
