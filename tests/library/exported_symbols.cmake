# The dynamic symbols the shared library defines are exactly the functions
# the header declares, and its SONAME is the one the packages name.
#   cmake -DLIBRARY=liblexiform.so -DHEADER=lexiform.h.in -DSONAME=... -P exported_symbols.cmake
cmake_minimum_required(VERSION 3.25)
find_program(NM nm REQUIRED)
find_program(READELF readelf REQUIRED)
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${err}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(exported "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)

file(STRINGS "${HEADER}" api REGEX "^LEXIFORM_API ")
list(TRANSFORM api REPLACE "^.*(lexiform_[a-z_0-9]+)\\(.*$" "\\1")
list(SORT api)
if(NOT exported STREQUAL api)
  message(FATAL_ERROR "${LIBRARY} exports:\n  ${exported}\nthe header declares:\n  ${api}")
endif()
list(LENGTH api count)
message(STATUS "${count} functions exported, as declared")

execute_process(COMMAND "${READELF}" -d "${LIBRARY}" OUTPUT_VARIABLE dynamic)
if(NOT dynamic MATCHES "SONAME[^\n]*\\[${SONAME}\\]")
  message(FATAL_ERROR "${LIBRARY} has no SONAME ${SONAME}:\n${dynamic}")
endif()
