# Installing the programs, their manual pages and documents, the Debian
# package, and the tests that check them. Included at the end of the
# top-level CMakeLists.txt, once every program's target is known.
include(GNUInstallDirs)
# What is installed without naming a component belongs to the programs'
# package; the library's packages name theirs (library_install.cmake).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programs)

# The programs installed to bin, each a target of that name with its
# manual page docs/<program>.1, installed compressed to share/man/man1.
set(LEXIFORM_PROGRAMS lexiform lexiform-dump lexiform-lookup lexiform-lint lexiform-prepare
    lexiform-spell)

set(LEXIFORM_PACKAGE_MAINTAINER "LEXIFORM developers <maintainers@lexiform.invalid>"
    CACHE STRING "Maintainer named in the Debian package")

# Manual pages, the changelog and the longer documents are installed
# compressed, as Debian's policy asks; the copyright file is not.
find_program(LEXIFORM_GZIP gzip REQUIRED)
set(LEXIFORM_COMPRESSED "")
function(lexiform_compress source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DGZIP=${LEXIFORM_GZIP} -DIN=${source} -DOUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake
    VERBATIM)
  set(LEXIFORM_COMPRESSED ${LEXIFORM_COMPRESSED} ${output} PARENT_SCOPE)
endfunction()

set(compressed_dir ${PROJECT_BINARY_DIR}/compressed)
foreach(program IN LISTS LEXIFORM_PROGRAMS)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  lexiform_compress(${PROJECT_SOURCE_DIR}/docs/${program}.1 ${compressed_dir}/${program}.1.gz)
  install(FILES ${compressed_dir}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# share/doc/lexiform: the copyright (the license of LICENSE in Debian's
# machine-readable form), the changelog and the format document.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*\n\n(Permission is hereby granted)" "\\1" license "${license}")
string(STRIP "${license}" license)
string(REPLACE "\n" "\n " license " ${license}")
string(REPLACE "\n \n" "\n .\n" LEXIFORM_LICENSE_TEXT "${license}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in
               ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
lexiform_compress(${PROJECT_SOURCE_DIR}/packaging/changelog ${compressed_dir}/changelog.gz)
lexiform_compress(${PROJECT_SOURCE_DIR}/docs/dictionary-format.md
                  ${compressed_dir}/dictionary-format.md.gz)
install(FILES
    ${PROJECT_BINARY_DIR}/packaging/copyright
    ${compressed_dir}/changelog.gz
    ${compressed_dir}/dictionary-format.md.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${PROJECT_SOURCE_DIR}/cmake/library_install.cmake)

add_custom_target(lexiform_compressed_documents ALL DEPENDS ${LEXIFORM_COMPRESSED})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexiform)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the LEXIFORM developers")
# The summary, then the extended description in lines of at most 80
# characters (CPack starts each with the space Debian's policy asks for).
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "dictionary compiler for a text editor's spelling checker\n"
    "lexiform compiles a plain-text word list (code page 437, one word per\n"
    "line) into the compact binary dictionary a text editor's spelling\n"
    "checker reads.\n"
    "\n"
    "lexiform-prepare turns a word list as users keep it (UTF-8, Latin-1 or\n"
    "code page 1252, any line ends, any order) into the list the compiler\n"
    "needs, and reports every word it cannot keep. lexiform-lint checks a\n"
    "list before it is compiled; lexiform-dump and lexiform-lookup show,\n"
    "check and search a compiled dictionary. The dictionary format is\n"
    "described in /usr/share/doc/lexiform.\n"
    "\n"
    "lexiform-spell checks the spelling of texts against a dictionary, lists\n"
    "misspelled words with suggestions, and speaks the ispell pipe protocol\n"
    "through which editors such as Emacs check as one types.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LEXIFORM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package carries the programs, not their debugging information.
set(CPACK_STRIP_FILES ON)
# Depends is read off the binaries by Debian's dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

if(LEXIFORM_TESTS)
  add_subdirectory(tests/install)
endif()
