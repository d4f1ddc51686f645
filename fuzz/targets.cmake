# ZENTIL_FUZZ_TARGETS: the names in fuzz/targets.txt, in their order.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/targets.txt zentil_fuzz_lines REGEX "^[a-z]")
set(ZENTIL_FUZZ_TARGETS "")
foreach(line IN LISTS zentil_fuzz_lines)
  string(REGEX REPLACE " .*" "" name "${line}")
  list(APPEND ZENTIL_FUZZ_TARGETS ${name})
endforeach()
