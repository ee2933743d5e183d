# Builds the Debian package from the build's CPack configuration, checks
# what it holds (every program and its compressed manual page, the
# documents, everything owned by root) and its fields, and runs lintian on
# it: any error or warning fails the check.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... -DCHANGELOG=... -DPROGRAMS=a;b
#         -P debian_package.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(cmake_dir "${CMAKE_COMMAND}" DIRECTORY)
find_program(CPACK cpack HINTS "${cmake_dir}" NO_DEFAULT_PATH)
find_program(CPACK cpack)
find_program(DPKG_DEB dpkg-deb)
find_program(LINTIAN lintian)
if(NOT CPACK OR NOT DPKG_DEB OR NOT LINTIAN)
  message(FATAL_ERROR "cpack, dpkg-deb and lintian are needed to build and check the package "
                      "(.ci/install-deps installs them)")
endif()

# The changelog's latest entry is the package's version.
file(STRINGS "${CHANGELOG}" latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^lexiform \\(${VERSION}\\) ")
  message(FATAL_ERROR "the latest entry of ${CHANGELOG} is not version ${VERSION}: ${latest}")
endif()

execute_process(
  COMMAND "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}${err}")
endif()
file(GLOB package "${WORK_DIR}/*.deb")
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${package}")
endif()

execute_process(
  COMMAND "${DPKG_DEB}" --contents ${package}
  RESULT_VARIABLE status OUTPUT_VARIABLE contents ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${package}:\n${err}")
endif()
# Lines of "mode owner/group size date time ./path".
set(expected
  "-rw-r--r-- ./usr/share/doc/lexiform/copyright"
  "-rw-r--r-- ./usr/share/doc/lexiform/changelog.gz"
  "-rw-r--r-- ./usr/share/doc/lexiform/dictionary-format.md.gz")
foreach(program IN LISTS PROGRAMS)
  list(APPEND expected
    "-rwxr-xr-x ./usr/bin/${program}"
    "-rw-r--r-- ./usr/share/man/man1/${program}.1.gz")
endforeach()
foreach(entry IN LISTS expected)
  string(REPLACE " " ";" entry "${entry}")
  list(GET entry 0 mode)
  list(GET entry 1 path)
  string(REGEX MATCH "(^|\n)${mode} root/root [^\n]* ${path}\n" found "${contents}")
  if(NOT found)
    message(FATAL_ERROR "${path} with mode ${mode}, owned by root, is not in the package:\n${contents}")
  endif()
endforeach()
string(REGEX MATCHALL "[^\n]+\n" entries "${contents}")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^[-d][-rwx]+ root/root ")
    message(FATAL_ERROR "not owned by root: ${entry}")
  endif()
endforeach()

execute_process(
  COMMAND "${DPKG_DEB}" --field ${package} Package Version Maintainer Depends Description
  OUTPUT_VARIABLE fields)
# Depends, as dpkg-shlibdeps reads it off the binaries, names the C library.
foreach(field "Package: lexiform\n" "Version: ${VERSION}\n" "Maintainer: [^\n]"
              "Depends: [^\n]*libc6 " "Description: [^\n]")
  if(NOT fields MATCHES "${field}")
    message(FATAL_ERROR "the package has no \"${field}\":\n${fields}")
  endif()
endforeach()
# The description and the changelog name every program the package holds.
string(REGEX REPLACE "^.*Description: " "" description "${fields}")
file(READ "${CHANGELOG}" changelog_text)
foreach(program IN LISTS PROGRAMS)
  foreach(text description changelog_text)
    if(NOT "${${text}}" MATCHES "(^|[^-a-z])${program}([^-a-z]|$)")
      message(FATAL_ERROR "the package's ${text} does not name ${program}:\n${${text}}")
    endif()
  endforeach()
endforeach()

# lintian's tags of every level are shown; errors and warnings fail.
execute_process(
  COMMAND "${LINTIAN}" --info --pedantic --fail-on error,warning ${package}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian ${package}:\n${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian finds errors or warnings (${status}):\n${out}${err}")
endif()
