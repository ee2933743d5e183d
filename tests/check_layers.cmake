# Fails when a source file includes a header of a layer above its own, or of
# another program: the arrows between the layers point only downward.
#   cmake -DSOURCE_DIR=. -P check_layers.cmake
#
# Each layer is a list of folders; a file may include headers of its own
# layer's folders and of every layer below it. Programs (the compiler, the
# companions, the library) stand side by side on the same floor, so each may
# include only its own folder there: one program never reaches into another.
cmake_minimum_required(VERSION 3.25)

# Lowest first. The engines are what the programs and the library do with
# lists and dictionaries, none of them printing: the spelling layer and the
# compiler's engine (its loop and the replacement of a dictionary).
set(kLayers
  "buffile"
  "dictionary"
  "wordlist"
  "engines"
  "cli"
  "programs")
set(kLayer_buffile buffile)
set(kLayer_dictionary dictionary)
set(kLayer_wordlist wordlist)
set(kLayer_engines speller compiler)
set(kLayer_cli cli)
# The programs' floor: each folder is its own program.
set(kPrograms driver library programs/dump programs/lint programs/lookup
    programs/prepare programs/spell)
# The one arrow between two programs, until preparing a list has an engine
# of its own below them: the library prepares through lexiform-prepare's
# run function, so that its list is the program's.
set(kAllowed "library/list_prepare.cpp programs/prepare/run_prepare.h")

# The layer of a path relative to SOURCE_DIR (empty when it is in none),
# and, for a program, the program's folder.
function(LayerOf path out_layer out_program)
  set(${out_layer} "" PARENT_SCOPE)
  set(${out_program} "" PARENT_SCOPE)
  foreach(program IN LISTS kPrograms)
    if(path MATCHES "^${program}/")
      set(${out_layer} programs PARENT_SCOPE)
      set(${out_program} ${program} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(layer IN LISTS kLayers)
    if(layer STREQUAL "programs")
      continue()
    endif()
    foreach(folder IN LISTS kLayer_${layer})
      if(path MATCHES "^${folder}/")
        set(${out_layer} ${layer} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(sources "")
foreach(folder IN LISTS kLayer_buffile kLayer_dictionary kLayer_wordlist kLayer_engines
                       kLayer_cli kPrograms)
  file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.c")
  list(APPEND sources ${found})
endforeach()
set(faults "")
set(checked 0)
foreach(source IN LISTS sources)
  LayerOf("${source}" layer program)
  if(layer STREQUAL "")
    continue()  # tests, bench, fuzz and build folders stand outside the layers
  endif()
  math(EXPR checked "${checked} + 1")
  list(FIND kLayers ${layer} rank)
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    LayerOf("${header}" header_layer header_program)
    if(header_layer STREQUAL "")
      continue()  # generated headers and headers beside the file
    endif()
    list(FIND kLayers ${header_layer} header_rank)
    if(header_rank GREATER rank)
      list(APPEND faults "${source} (${layer}) includes ${header} (${header_layer}, above it)")
    elseif(header_layer STREQUAL "programs" AND NOT header_program STREQUAL program
           AND NOT "${source} ${header}" IN_LIST kAllowed)
      list(APPEND faults "${source} (${program}) includes ${header} (${header_program}, another program)")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source file found under ${SOURCE_DIR}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes against the layers:\n  ${text}")
endif()
message(STATUS "${checked} files, every include points down its layers")
