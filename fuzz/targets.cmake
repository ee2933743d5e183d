# The fuzz targets: <name>_fuzz.cpp in fuzz/, seed corpus in
# fuzz/corpus/<name>/. Read by fuzz/ (the libFuzzer build, which also
# writes the list to targets.txt in its build folder for .ci/run) and by
# tests/fuzz (the corpora replayed as tests).
set(LEXIFORM_FUZZ_TARGETS line_reader word_record compile reader round_trip lint
    prepare_intake)

# Each target has its seed corpus and each corpus its target.
file(GLOB lexiform_fuzz_corpora LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/fuzz/corpus
     ${PROJECT_SOURCE_DIR}/fuzz/corpus/*)
foreach(target IN LISTS LEXIFORM_FUZZ_TARGETS)
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target})
    message(FATAL_ERROR "fuzz target ${target} has no seed corpus fuzz/corpus/${target}/")
  endif()
endforeach()
foreach(corpus IN LISTS lexiform_fuzz_corpora)
  if(NOT corpus IN_LIST LEXIFORM_FUZZ_TARGETS)
    message(FATAL_ERROR "fuzz/corpus/${corpus} belongs to no target of fuzz/targets.cmake")
  endif()
endforeach()
