# A C program built against the unpacked packages twice: with the flags
# pkg-config gives for lexiform (the shared library), and by a CMake
# project through find_package(lexiform) (the static library). Both
# compile a word list, check words and ask for suggestions. Skipped, with
# a message, where pkg-config or a C compiler is missing.
#   cmake -DROOT=... -DLIBRARY_DIR=lib/... -DWORK_DIR=... -DSOURCE=consumer.c -DSAMPLE=...
#         -DVERSION=... [-DSANITIZE=ON] -P library_c_consumer.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
find_program(PKG_CONFIG pkg-config)
find_program(CC NAMES cc gcc clang)
if(NOT PKG_CONFIG OR NOT CC)
  message(STATUS "SKIPPED: pkg-config or a C compiler is missing (.ci/install-deps installs them)")
  return()
endif()
set(libdir "${ROOT}/usr/${LIBRARY_DIR}")
set(ENV{PKG_CONFIG_PATH} "${libdir}/pkgconfig")
set(ENV{PKG_CONFIG_LIBDIR} "${libdir}/pkgconfig")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "${what}: ${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("pkg-config --modversion" "${PKG_CONFIG}" --modversion lexiform)
string(STRIP "${out}" version)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config gives version ${version}, not ${VERSION}")
endif()
run("pkg-config --cflags --libs" "${PKG_CONFIG}" --cflags --libs lexiform)
string(STRIP "${out}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
if(SANITIZE)
  set(sanitize -fsanitize=address,undefined)
endif()
set(program "${WORK_DIR}/consumer")
run("cc consumer.c $(pkg-config --cflags --libs lexiform)"
    "${CC}" -std=c99 -Wall -Wextra -Werror ${sanitize} "${SOURCE}" ${flags} -o "${program}")
run("readelf -d consumer" readelf -d "${program}")
if(NOT out MATCHES "NEEDED[^\n]*\\[liblexiform\\.so\\.0\\]")
  message(FATAL_ERROR "the consumer does not load liblexiform.so.0:\n${out}")
endif()
set(ENV{LD_LIBRARY_PATH} "${libdir}")
run("consumer (shared)" "${program}" "${SAMPLE}" "${WORK_DIR}/shared.dic")

# find_package(lexiform) from a CMake project, linking the static library.
set(project "${WORK_DIR}/cmake-project")
file(MAKE_DIRECTORY "${project}")
configure_file("${SOURCE}" "${project}/consumer.c" COPYONLY)
file(WRITE "${project}/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.25)\n"
  "project(consumer C)\n"
  "find_package(lexiform ${VERSION} REQUIRED)\n"
  "add_executable(consumer consumer.c)\n"
  "target_compile_options(consumer PRIVATE ${sanitize})\n"
  "target_link_options(consumer PRIVATE ${sanitize})\n"
  "target_link_libraries(consumer PRIVATE lexiform::lexiform_static)\n")
run("cmake configure" "${CMAKE_COMMAND}" -S "${project}" -B "${project}/build"
    "-DCMAKE_PREFIX_PATH=${ROOT}/usr" "-DCMAKE_C_COMPILER=${CC}")
run("cmake build" "${CMAKE_COMMAND}" --build "${project}/build")
run("readelf -d static consumer" readelf -d "${project}/build/consumer")
if(out MATCHES "liblexiform")
  message(FATAL_ERROR "the static consumer loads the shared library:\n${out}")
endif()
run("consumer (static)" "${project}/build/consumer" "${SAMPLE}" "${WORK_DIR}/static.dic")
file(SHA256 "${WORK_DIR}/shared.dic" shared)
file(SHA256 "${WORK_DIR}/static.dic" static)
if(NOT shared STREQUAL static)
  message(FATAL_ERROR "the two consumers' dictionaries differ")
endif()
