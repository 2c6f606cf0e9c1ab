# The CPU12 core against programs assembled with m68hc11-as -m68hc12.
harnox_test(harnox_cpu12_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_test_board.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_alu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_addressing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_arithmetic_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_transfer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_cycles_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_interrupts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_fuzzy_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_routines_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_opcode_map_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cpu12_modes_agree_test.cpp
  LIBS harnox_cpu12)
