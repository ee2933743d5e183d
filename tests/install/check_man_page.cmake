# Renders one manual page with every groff warning turned on; any output
# at all fails the check.
#   cmake -DPAGE=docs/lexiform.1 -P check_man_page.cmake
cmake_minimum_required(VERSION 3.25)
find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff is needed to check the manual pages (Debian package groff-base)")
endif()
if(NOT EXISTS "${PAGE}")
  message(FATAL_ERROR "no manual page ${PAGE}")
endif()
execute_process(
  COMMAND ${GROFF} -ww -z -man "${PAGE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "${PAGE} does not render cleanly (status ${status}):\n${out}${err}")
endif()
