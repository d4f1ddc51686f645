# The short fuzz runs of scripts/test (label fuzz). The targets need clang-14
# and build in a tree of their own, build-fuzz/ beside build/; then each runs
# for a short while from its seeds alone with a fixed seed, so a run tries
# the same inputs again. The long run is scripts/fuzz.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
set(ZENTIL_FUZZ_SHORT_SECONDS 25 CACHE STRING "Seconds each fuzz target runs in the tests")

add_test(NAME fuzz_build COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz-build)
set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP fuzz_tree LABELS fuzz TIMEOUT 1800)
foreach(name IN LISTS ZENTIL_FUZZ_TARGETS)
  # A generous time limit per input: only a real hang fails here, never a busy machine.
  add_test(NAME ${name}_short
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz-run ${name} ${ZENTIL_FUZZ_SHORT_SECONDS}
                   --fresh -seed=1 -timeout=30)
  set_tests_properties(${name}_short PROPERTIES FIXTURES_REQUIRED fuzz_tree LABELS fuzz
                       TIMEOUT 300)
endforeach()
