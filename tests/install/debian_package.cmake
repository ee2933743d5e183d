# Builds the Debian packages from the build's CPack configuration: the
# programs' (lexiform), the shared library's (liblexiform0) and the
# development files' (liblexiform-dev). Checks what each holds (every
# program and its compressed manual page, the library and its links, the
# header and the files for pkg-config and CMake, the documents, everything
# owned by root) and their fields, and runs lintian on them: any error or
# warning fails the check.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... -DCHANGELOG=... -DPROGRAMS=a;b
#         -DLIBRARY_DIR=lib/... -DSOVERSION=0 -P debian_package.cmake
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
file(GLOB packages "${WORK_DIR}/*.deb")
set(library_package liblexiform${SOVERSION})
set(names lexiform ${library_package} liblexiform-dev)
foreach(name IN LISTS names)
  set(deb "${WORK_DIR}/${name}_${VERSION}_")
  list(FILTER packages EXCLUDE REGEX "^${deb}")
  file(GLOB deb "${deb}*.deb")
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package ${name} in ${WORK_DIR}, found: ${deb}")
  endif()
  set(package_${name} ${deb})
endforeach()
if(packages)
  message(FATAL_ERROR "packages that should not be there: ${packages}")
endif()

# Checks that `package` holds each "mode ./path" of the remaining
# arguments, and that everything in it is owned by root.
function(check_contents package)
execute_process(
  COMMAND "${DPKG_DEB}" --contents ${package}
  RESULT_VARIABLE status OUTPUT_VARIABLE contents ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${package}:\n${err}")
endif()
message(STATUS "${package}:\n${contents}")
set(expected ${ARGN})
foreach(entry IN LISTS expected)
  string(REPLACE " " ";" entry "${entry}")
  list(GET entry 0 mode)
  list(GET entry 1 path)
  string(REGEX MATCH "(^|\n)${mode} root/root [^\n]* ${path}( -> [^\n]*)?\n" found "${contents}")
  if(NOT found)
    message(FATAL_ERROR "${path} with mode ${mode}, owned by root, is not in the package:\n${contents}")
  endif()
endforeach()
string(REGEX MATCHALL "[^\n]+\n" entries "${contents}")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^[-dl][-rwx]+ root/root ")
    message(FATAL_ERROR "not owned by root: ${entry}")
  endif()
endforeach()
endfunction()

# Checks that the fields of `package` match each of the remaining
# arguments, beside its name, version, maintainer and description.
function(check_fields package name)
execute_process(
  COMMAND "${DPKG_DEB}" --field ${package} Package Version Maintainer Depends Section Description
  OUTPUT_VARIABLE fields)
foreach(field "Package: ${name}\n" "Version: ${VERSION}\n" "Maintainer: [^\n]"
              "Description: [^\n]" ${ARGN})
  if(NOT fields MATCHES "${field}")
    message(FATAL_ERROR "the package ${name} has no \"${field}\":\n${fields}")
  endif()
endforeach()
endfunction()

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
check_contents(${package_lexiform} ${expected})
# Depends, as dpkg-shlibdeps reads it off the binaries, names the C
# library; the programs come with the library.
check_fields(${package_lexiform} lexiform "Depends: [^\n]*libc6 "
             "Depends: [^\n]*${library_package} \\(= ${VERSION}\\)")

set(lib ./usr/${LIBRARY_DIR})
foreach(name IN ITEMS ${library_package} liblexiform-dev)
  set(docs_${name}
    "-rw-r--r-- ./usr/share/doc/${name}/copyright"
    "-rw-r--r-- ./usr/share/doc/${name}/changelog.gz")
endforeach()
# The description and the changelog name every program the package holds.
execute_process(COMMAND "${DPKG_DEB}" --field ${package_lexiform} Description
  OUTPUT_VARIABLE description)
file(READ "${CHANGELOG}" changelog_text)
foreach(program IN LISTS PROGRAMS)
  foreach(text description changelog_text)
    if(NOT "${${text}}" MATCHES "(^|[^-a-z])${program}([^-a-z]|$)")
      message(FATAL_ERROR "the package's ${text} does not name ${program}:\n${${text}}")
    endif()
  endforeach()
endforeach()
check_contents(${package_${library_package}} ${docs_${library_package}}
  "-rw-r--r-- ${lib}/liblexiform.so.${VERSION}"
  "lrwxrwxrwx ${lib}/liblexiform.so.${SOVERSION}")
check_fields(${package_${library_package}} ${library_package} "Section: libs\n"
             "Depends: [^\n]*libc6 ")
check_contents(${package_liblexiform-dev} ${docs_liblexiform-dev}
  "-rw-r--r-- ./usr/include/lexiform.h"
  "lrwxrwxrwx ${lib}/liblexiform.so"
  "-rw-r--r-- ${lib}/liblexiform.a"
  "-rw-r--r-- ${lib}/pkgconfig/lexiform.pc"
  "-rw-r--r-- ${lib}/cmake/lexiform/lexiformConfig.cmake"
  "-rw-r--r-- ${lib}/cmake/lexiform/lexiformConfigVersion.cmake"
  "-rw-r--r-- ./usr/share/man/man3/lexiform.3.gz"
  "-rw-r--r-- ./usr/share/doc/liblexiform-dev/library.md.gz")
check_fields(${package_liblexiform-dev} liblexiform-dev "Section: libdevel\n"
             "Depends: ${library_package} \\(= ${VERSION}\\)")

# The library's control files: the shared library's symbols are exactly
# the functions of the header, and the linker's cache is refreshed by a
# trigger rather than by maintainer scripts.
set(control "${WORK_DIR}/control")
execute_process(COMMAND "${DPKG_DEB}" --control ${package_${library_package}} "${control}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${control}/symbols" OR NOT EXISTS "${control}/shlibs"
   OR NOT EXISTS "${control}/triggers" OR EXISTS "${control}/postinst")
  message(FATAL_ERROR "${library_package} lacks symbols, shlibs or triggers, or has a postinst")
endif()
file(STRINGS "${control}/symbols" symbols)
list(POP_FRONT symbols first)
if(NOT first STREQUAL "liblexiform.so.${SOVERSION} ${library_package} #MINVER#")
  message(FATAL_ERROR "the symbols file begins with: ${first}")
endif()
file(STRINGS "${HEADER}" api REGEX "^LEXIFORM_API ")
list(TRANSFORM api REPLACE "^.*(lexiform_[a-z_0-9]+)\\(.*$" " \\1@Base ${VERSION}")
list(SORT api)
list(SORT symbols)
if(NOT api STREQUAL symbols)
  message(FATAL_ERROR "the symbols file is not the header's functions:\n${symbols}\n${api}")
endif()
set(package ${package_lexiform} ${package_${library_package}} ${package_liblexiform-dev})

# lintian's tags of every level are shown; errors and warnings fail.
execute_process(
  COMMAND "${LINTIAN}" --info --pedantic --fail-on error,warning ${package}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian ${package}:\n${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian finds errors or warnings (${status}):\n${out}${err}")
endif()
