# Builds the Debian package from the build's CPack configuration and
# checks that it holds every installed program and its manual page.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DPROGRAMS=a;b -P debian_package.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(cmake_dir "${CMAKE_COMMAND}" DIRECTORY)
find_program(CPACK cpack HINTS "${cmake_dir}" NO_DEFAULT_PATH)
find_program(CPACK cpack)
find_program(DPKG_DEB dpkg-deb)
if(NOT CPACK OR NOT DPKG_DEB)
  message(FATAL_ERROR "cpack and dpkg-deb are needed to build and read the package")
endif()

execute_process(
  COMMAND "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}${err}")
endif()
file(GLOB packages "${WORK_DIR}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${packages}")
endif()

execute_process(
  COMMAND "${DPKG_DEB}" --contents ${packages}
  RESULT_VARIABLE status OUTPUT_VARIABLE contents ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${packages}:\n${err}")
endif()
foreach(program IN LISTS PROGRAMS)
  foreach(file "./usr/bin/${program}" "./usr/share/man/man1/${program}.1")
    string(FIND "${contents}" "${file}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${file} is not in the package:\n${contents}")
    endif()
  endforeach()
endforeach()

execute_process(
  COMMAND "${DPKG_DEB}" --field ${packages} Package Maintainer Description
  OUTPUT_VARIABLE fields)
foreach(field "Package: lexiform" "Maintainer: " "Description: ")
  string(FIND "${fields}" "${field}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package has no \"${field}\":\n${fields}")
  endif()
endforeach()
