# Installs the build into a fresh prefix and runs the installed compiler
# on the sample list; checks that the library's files are there.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSAMPLE=... -DPROGRAMS=a;b
#         [-DLIBRARY_DIR=lib/... -DSOVERSION=0] -P install_into_prefix.cmake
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

# The library: its files in the prefix, and a lexiform.pc that finds them
# there, wherever the prefix is.
if(LIBRARY_DIR)
  foreach(file "${LIBRARY_DIR}/liblexiform.so.${SOVERSION}" "${LIBRARY_DIR}/liblexiform.a"
               "include/lexiform.h" "${LIBRARY_DIR}/cmake/lexiform/lexiformConfig.cmake"
               "share/man/man3/lexiform.3.gz")
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "${file} is not installed under ${prefix}")
    endif()
  endforeach()
  find_program(PKG_CONFIG pkg-config)
  if(PKG_CONFIG)
    set(ENV{PKG_CONFIG_PATH} "${prefix}/${LIBRARY_DIR}/pkgconfig")
    execute_process(COMMAND "${PKG_CONFIG}" --variable=libdir lexiform
      RESULT_VARIABLE status OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH "${libdir}" libdir)
    file(REAL_PATH "${prefix}/${LIBRARY_DIR}" expected)
    if(NOT status EQUAL 0 OR NOT libdir STREQUAL expected)
      message(FATAL_ERROR "pkg-config finds the library in '${libdir}', not ${expected}")
    endif()
  else()
    message(STATUS "pkg-config is missing: lexiform.pc is not read")
  endif()
endif()
