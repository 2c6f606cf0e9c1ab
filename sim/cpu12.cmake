# The CPU12 core of harnox-sim and its benchmark.
add_library(harnox_cpu12 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/cpu12.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_arithmetic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_cycles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_exceptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_fuzzy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_page1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_page2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_transfer.cpp)

add_executable(cpu12-bench ${CMAKE_CURRENT_LIST_DIR}/cpu12_bench.cpp)
target_link_libraries(cpu12-bench PRIVATE harnox_cpu12)
