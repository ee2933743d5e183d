# Installing liblexiform: the shared library in the component "library"
# (the package liblexiform0), and the header, the link, the static
# library, lexiform.pc, the CMake package config and the manual page in
# "development" (liblexiform-dev). Included by install.cmake.
include(CMakePackageConfigHelpers)

# The library goes to the architecture's own folder where the system has
# one (Debian's multiarch lib/x86_64-linux-gnu), whatever the prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(LEXIFORM_LIBRARY_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(LEXIFORM_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR})
endif()
set(LEXIFORM_CMAKE_DIR ${LEXIFORM_LIBRARY_DIR}/cmake/lexiform)
set(LEXIFORM_PKGCONFIG_DIR ${LEXIFORM_LIBRARY_DIR}/pkgconfig)
set(LEXIFORM_LIBRARY_PACKAGE liblexiform${PROJECT_VERSION_MAJOR})
set(LEXIFORM_DEVELOPMENT_PACKAGE liblexiform-dev)

set_target_properties(lexiform_shared PROPERTIES EXPORT_NAME lexiform)
set_target_properties(lexiform_static PROPERTIES EXPORT_NAME lexiform_static)
foreach(target lexiform_shared lexiform_static)
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
# A C program that links the static library needs the C++ run time.
target_link_libraries(lexiform_static INTERFACE $<INSTALL_INTERFACE:stdc++>)

install(TARGETS lexiform_shared EXPORT lexiformTargets
  LIBRARY DESTINATION ${LEXIFORM_LIBRARY_DIR}
    COMPONENT library NAMELINK_COMPONENT development)
install(TARGETS lexiform_static EXPORT lexiformTargets
  ARCHIVE DESTINATION ${LEXIFORM_LIBRARY_DIR} COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/generated/lexiform.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

# lexiform.pc finds the prefix from its own place, so one file serves every
# prefix it is installed to.
string(REGEX REPLACE "[^/]+" ".." LEXIFORM_PC_UP "${LEXIFORM_PKGCONFIG_DIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/lexiform.pc.in ${PROJECT_BINARY_DIR}/lexiform.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lexiform.pc
  DESTINATION ${LEXIFORM_PKGCONFIG_DIR} COMPONENT development)

install(EXPORT lexiformTargets NAMESPACE lexiform::
  DESTINATION ${LEXIFORM_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/lexiformConfig.cmake.in
  ${PROJECT_BINARY_DIR}/lexiformConfig.cmake INSTALL_DESTINATION ${LEXIFORM_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lexiformConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lexiformConfig.cmake
              ${PROJECT_BINARY_DIR}/lexiformConfigVersion.cmake
  DESTINATION ${LEXIFORM_CMAKE_DIR} COMPONENT development)

lexiform_compress(${PROJECT_SOURCE_DIR}/docs/lexiform.3 ${compressed_dir}/lexiform.3.gz)
install(FILES ${compressed_dir}/lexiform.3.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT development)
lexiform_compress(${PROJECT_SOURCE_DIR}/docs/library.md ${compressed_dir}/library.md.gz)

# Each package carries the copyright and the changelog in its own folder.
set(components library development)
set(packages ${LEXIFORM_LIBRARY_PACKAGE} ${LEXIFORM_DEVELOPMENT_PACKAGE})
foreach(component package IN ZIP_LISTS components packages)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${compressed_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${compressed_dir}/library.md.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${LEXIFORM_DEVELOPMENT_PACKAGE}
  COMPONENT development)

# The Debian packages: the symbols file of the shared library lists the
# functions of lexiform.h, read off the header, with the version that
# brought them.
file(STRINGS ${PROJECT_SOURCE_DIR}/library/lexiform.h.in api_lines REGEX "^LEXIFORM_API ")
set(LEXIFORM_API_FUNCTIONS "")
foreach(line IN LISTS api_lines)
  string(REGEX MATCH "(lexiform_[a-z_0-9]+)\\(" name "${line}")
  list(APPEND LEXIFORM_API_FUNCTIONS ${CMAKE_MATCH_1})
endforeach()
list(SORT LEXIFORM_API_FUNCTIONS)
set(symbols "liblexiform.so.${PROJECT_VERSION_MAJOR} ${LEXIFORM_LIBRARY_PACKAGE} #MINVER#\n")
foreach(name IN LISTS LEXIFORM_API_FUNCTIONS)
  string(APPEND symbols " ${name}@Base ${PROJECT_VERSION}\n")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/packaging/symbols "${symbols}")
# The linker's cache is brought up to date by dpkg's ldconfig trigger, as
# Debian's policy asks; the scripts CPack writes to call ldconfig instead
# are taken out after the build (deb_ldconfig_trigger.cmake).
file(WRITE ${PROJECT_BINARY_DIR}/packaging/triggers "activate-noawait ldconfig\n")
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_ldconfig_trigger.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs library development)
set(CPACK_DEBIAN_PACKAGE_SOURCE lexiform)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME lexiform)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${LEXIFORM_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${LEXIFORM_DEVELOPMENT_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "${LEXIFORM_LIBRARY_PACKAGE} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${LEXIFORM_LIBRARY_PACKAGE} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/symbols
  ${PROJECT_BINARY_DIR}/packaging/triggers)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shlibs file and the ldconfig trigger, made by CPack from the SONAME.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
string(CONCAT CPACK_DEBIAN_LIBRARY_DESCRIPTION
    "C library for LEXIFORM's spelling dictionaries\n"
    "liblexiform opens a compiled LEXIFORM dictionary and checks words against\n"
    "it, suggests near misses, walks its words, compiles word lists into\n"
    "dictionaries and prepares word lists, for programs in C and in every\n"
    "language that calls C.")
string(CONCAT CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "C library for LEXIFORM's spelling dictionaries (development files)\n"
    "liblexiform opens a compiled LEXIFORM dictionary and checks words against\n"
    "it, suggests near misses, walks its words, compiles word lists into\n"
    "dictionaries and prepares word lists.\n"
    "\n"
    "This package holds the header lexiform.h, the static library, the files\n"
    "for pkg-config and CMake, and the manual page lexiform(3).")
