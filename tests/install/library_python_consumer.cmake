# Python loads the unpacked liblexiform.so.0 through ctypes and looks words
# up in a dictionary the compiler made. Skipped, with a message, where
# python3 is missing, and in sanitizer builds, whose library needs the
# sanitizers' run time loaded first.
#   cmake -DROOT=... -DLIBRARY_DIR=lib/... -DSCRIPT=lookup.py -DLEXIFORM=... -DSAMPLE=...
#         -DWORK_DIR=... [-DSANITIZE=ON] -P library_python_consumer.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
find_program(PYTHON3 python3)
if(NOT PYTHON3)
  message(STATUS "SKIPPED: python3 is missing")
  return()
endif()
if(SANITIZE)
  message(STATUS "SKIPPED: a sanitizer build's library cannot be loaded by python3")
  return()
endif()
execute_process(COMMAND "${LEXIFORM}" "${SAMPLE}" "${WORK_DIR}/words.dic"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lexiform failed (${status}): ${err}")
endif()
execute_process(
  COMMAND "${PYTHON3}" "${SCRIPT}" "${ROOT}/usr/${LIBRARY_DIR}/liblexiform.so.0"
          "${WORK_DIR}/words.dic"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lookup.py failed (${status}):\n${out}${err}")
endif()
