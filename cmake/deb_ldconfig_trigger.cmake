# Run by CPack after it has built the packages: the library's package
# refreshes the linker's cache through dpkg's ldconfig trigger (its
# triggers file), as Debian's policy asks, so the postinst and postrm that
# CPack writes for every package with a shared library, which call
# ldconfig themselves, are taken out of it again.
#   CPACK_PACKAGE_FILES: the packages built; CPACK_DEBIAN_LIBRARY_PACKAGE_NAME: the
#   library package's name, both from the CPack configuration.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  if(NOT name MATCHES "^${CPACK_DEBIAN_LIBRARY_PACKAGE_NAME}_.*\\.deb$")
    continue()
  endif()
  set(tree "${package}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND "${DPKG_DEB}" --raw-extract "${package}" "${tree}"
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot unpack ${package}: ${err}")
  endif()
  file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
  execute_process(COMMAND "${DPKG_DEB}" --root-owner-group -Zgzip --build "${tree}" "${package}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  file(REMOVE_RECURSE "${tree}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot build ${package}: ${err}")
  endif()
endforeach()
