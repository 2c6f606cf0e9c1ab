# Writes a C++ header that carries a CPU12 routine: the bytes of its binary
# as an array and the offset of each of its global symbols as a constant,
# named in upper camel case after the symbol and prefixed with NAME.
# The routine linked at another origin (MOVED) must have the same bytes: it
# runs wherever it is loaded, so it may hold no address of its own.
#   cmake -DBINARY=<routine.bin> -DMOVED=<moved.bin> -DELF=<routine.elf> -DNM=<m68hc11-nm>
#         -DNAME=<Prefix> -DSOURCE=<routine.s> -DOUTPUT=<header> -P cpu12_routine_header.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${BINARY}" hex HEX)
file(READ "${MOVED}" moved HEX)
if(NOT hex STREQUAL moved)
  message(FATAL_ERROR "${SOURCE} is not position-independent: linked at another origin its bytes differ "
                      "(a JMP or an extended address of its own; use LBRA and PC-relative operands)")
endif()
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 row)
string(REGEX REPLACE "(${row})" "\\1\n    " bytes "${bytes}")
string(STRIP "${bytes}" bytes)

set(offsets "")
execute_process(COMMAND "${NM}" "${ELF}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" lines "${symbols}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9a-f]+) T ([a-z_]+)$")
    continue()
  endif()
  math(EXPR value "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "_" ";" words "${CMAKE_MATCH_2}")
  set(symbol "${NAME}")
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND symbol "${first}${rest}")
  endforeach()
  string(APPEND offsets "constexpr uint16_t ${symbol} = ${value};\n")
endforeach()

get_filename_component(source "${SOURCE}" NAME)
file(WRITE "${OUTPUT}.new" "#pragma once
// Made at build time from ${source}: its bytes, and the offsets of its
// labels from its first byte.

#include <cstdint>

inline constexpr uint8_t ${NAME}Bytes[${size}] = {
    ${bytes}
};

${offsets}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
