# Installing the programs and their manual pages, the Debian package, and
# the tests that check both. Included at the end of the top-level
# CMakeLists.txt, once every program's target is known.
include(GNUInstallDirs)

# Each program goes to bin and its page to share/man/man1, for the
# programs this tree builds.
set(LEXIFORM_PROGRAMS lexiform lexiform-dump lexiform-lookup lexiform-lint lexiform-prepare)
set(LEXIFORM_INSTALLED_PROGRAMS "")
foreach(program IN LISTS LEXIFORM_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/docs/${program}.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND LEXIFORM_INSTALLED_PROGRAMS ${program})
  endif()
endforeach()

set(LEXIFORM_PACKAGE_MAINTAINER "LEXIFORM developers <maintainers@lexiform.invalid>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexiform)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the LEXIFORM developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "dictionary compiler for a text editor's spelling checker")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "lexiform compiles a plain-text word list (code page 437, one word per line) "
    "into the compact binary dictionary a text editor's spelling checker reads. "
    "lexiform-lint checks a list before it is compiled; lexiform-dump and "
    "lexiform-lookup show, check and search a compiled dictionary.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LEXIFORM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package carries the programs, not their debugging information.
set(CPACK_STRIP_FILES ON)
# The library dependencies are read off the binaries where Debian's tool
# for that is at hand.
find_program(LEXIFORM_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LEXIFORM_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

if(LEXIFORM_TESTS)
  add_subdirectory(tests/install)
endif()
