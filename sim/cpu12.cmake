# The CPU12 core of harnox-sim and its benchmark.
add_library(harnox_cpu12 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/cpu12.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_arithmetic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_cycles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_exceptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu12_fuzzy.cpp)

# The core is the simulator's hot loop: optimised in every build but Debug;
# with GCC without the vectorizer, which packs the run loop's registers into
# vector registers.
target_compile_options(harnox_cpu12 PRIVATE
  "$<$<NOT:$<CONFIG:Debug>>:-O3>"
  "$<$<AND:$<NOT:$<CONFIG:Debug>>,$<CXX_COMPILER_ID:GNU>>:-fno-tree-vectorize;-fno-tree-slp-vectorize>")

add_executable(cpu12-bench ${CMAKE_CURRENT_LIST_DIR}/cpu12_bench.cpp)
target_link_libraries(cpu12-bench PRIVATE harnox_cpu12)
