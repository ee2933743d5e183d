# Builds the Debian packages and unpacks the library's two into a fresh
# root, as dpkg would install them, for the consumer tests to build and
# run against.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... -P library_package_root.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/packages" "${WORK_DIR}/root")
get_filename_component(cmake_dir "${CMAKE_COMMAND}" DIRECTORY)
find_program(CPACK cpack HINTS "${cmake_dir}" NO_DEFAULT_PATH)
find_program(CPACK cpack)
find_program(DPKG_DEB dpkg-deb)
if(NOT CPACK OR NOT DPKG_DEB)
  message(FATAL_ERROR "cpack and dpkg-deb are needed to build the packages "
                      "(.ci/install-deps installs them)")
endif()
execute_process(
  COMMAND "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}/packages"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}${err}")
endif()
file(GLOB packages "${WORK_DIR}/packages/liblexiform*_${VERSION}_*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected the library's two packages, found: ${packages}")
endif()
foreach(package IN LISTS packages)
  execute_process(COMMAND "${DPKG_DEB}" --extract "${package}" "${WORK_DIR}/root"
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot unpack ${package}:\n${err}")
  endif()
endforeach()
