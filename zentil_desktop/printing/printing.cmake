# Printing: the connections (Qt-free) and the hub that puts them behind one
# list of printer names, with the actions that scan for, check and print.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/connection ${CMAKE_CURRENT_BINARY_DIR}/printing_connection)

find_package(Qt6 REQUIRED COMPONENTS Concurrent)
add_library(zentil_printing STATIC
  ${CMAKE_CURRENT_LIST_DIR}/printer_hub.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../custom_code/actions/get_printers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../custom_code/actions/connect_printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../custom_code/actions/print_bytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../custom_code/actions/send_printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../custom_code/actions/test_print.cpp)
target_link_libraries(zentil_printing
  PUBLIC zentil_printer_connection zentil_printing_core zentil_backend QCoro6::Core
  PRIVATE Qt6::Concurrent)
