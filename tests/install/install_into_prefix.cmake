# Installs the build into a fresh prefix and runs the installed compiler
# on the sample list.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSAMPLE=... -DPROGRAMS=a;b -P install_into_prefix.cmake
cmake_minimum_required(VERSION 3.25)
set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(
  COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}${err}")
endif()

message(STATUS "installed programs: ${PROGRAMS}")
if(NOT "lexiform" IN_LIST PROGRAMS)
  message(FATAL_ERROR "the lexiform program is not among the installed ones: ${PROGRAMS}")
endif()
foreach(program IN LISTS PROGRAMS)
  foreach(file "bin/${program}" "share/man/man1/${program}.1.gz")
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "${file} is not installed under ${prefix}")
    endif()
  endforeach()
endforeach()

set(dictionary "${WORK_DIR}/words.dic")
execute_process(
  COMMAND "${prefix}/bin/lexiform" "${SAMPLE}" "${dictionary}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed lexiform failed (${status}):\n${out}${err}")
endif()
# The 2704-byte index and at least the first record.
set(header_size 2704)
file(SIZE "${dictionary}" size)
if(NOT size GREATER header_size)
  message(FATAL_ERROR "the installed lexiform wrote ${size} bytes to ${dictionary}")
endif()

if("lexiform-lint" IN_LIST PROGRAMS)
  execute_process(
    COMMAND "${prefix}/bin/lexiform-lint" "${SAMPLE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed lexiform-lint finds the sample unclean (${status}):\n${out}${err}")
  endif()
endif()
