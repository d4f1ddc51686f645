# The fonts the screens need on any machine ("Maven Pro", "Readex Pro", Font
# Awesome), compiled into zentil_kit as resources with their licences. They
# are fetched once per build folder, and again when the script's pinned
# versions change.
set(ZENTIL_FETCH_FONTS "${PROJECT_SOURCE_DIR}/scripts/fetch-fonts")
set(ZENTIL_FONTS_DIR "${CMAKE_BINARY_DIR}/fonts")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZENTIL_FETCH_FONTS}")
file(SHA256 "${ZENTIL_FETCH_FONTS}" zentil_fonts_key)
set(zentil_fonts_stamp "${ZENTIL_FONTS_DIR}/fetched-by.sha256")
set(zentil_fonts_fetched "")
if(EXISTS "${zentil_fonts_stamp}")
  file(READ "${zentil_fonts_stamp}" zentil_fonts_fetched)
endif()
if(NOT zentil_fonts_fetched STREQUAL zentil_fonts_key)
  # Fetched beside the folder and moved in whole, so a failed fetch leaves no half folder.
  file(REMOVE_RECURSE "${ZENTIL_FONTS_DIR}.part")
  execute_process(COMMAND "${ZENTIL_FETCH_FONTS}" "${ZENTIL_FONTS_DIR}.part"
                  RESULT_VARIABLE zentil_fonts_result)
  if(NOT zentil_fonts_result EQUAL 0)
    message(FATAL_ERROR "scripts/fetch-fonts failed: ${zentil_fonts_result}")
  endif()
  file(WRITE "${ZENTIL_FONTS_DIR}.part/fetched-by.sha256" "${zentil_fonts_key}")
  file(REMOVE_RECURSE "${ZENTIL_FONTS_DIR}")
  file(RENAME "${ZENTIL_FONTS_DIR}.part" "${ZENTIL_FONTS_DIR}")
endif()

# The files scripts/fetch-fonts writes, by name.
set(zentil_font_files)
foreach(family IN ITEMS maven-pro readex-pro)
  foreach(weight IN ITEMS 400 500 600 700)
    list(APPEND zentil_font_files "${ZENTIL_FONTS_DIR}/${family}-${weight}.woff2")
  endforeach()
endforeach()
list(APPEND zentil_font_files "${ZENTIL_FONTS_DIR}/fa-solid-900.ttf" "${ZENTIL_FONTS_DIR}/fa-regular-400.ttf")
set(zentil_font_licenses)
foreach(package IN ITEMS maven-pro readex-pro fontawesome-free)
  list(APPEND zentil_font_licenses "${ZENTIL_FONTS_DIR}/licenses/${package}.txt")
endforeach()
qt_add_resources(zentil_kit "app_fonts" PREFIX /fonts BASE "${ZENTIL_FONTS_DIR}"
                 FILES ${zentil_font_files})
qt_add_resources(zentil_kit "font_licenses" PREFIX /licenses BASE "${ZENTIL_FONTS_DIR}/licenses"
                 FILES ${zentil_font_licenses})
