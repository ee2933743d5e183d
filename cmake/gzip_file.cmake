# Compresses one file as Debian's policy asks: gzip -9n, which stores no
# file name and no time stamp, so the same input gives the same bytes.
#   cmake -DGZIP=gzip -DIN=page.1 -DOUT=page.1.gz -P gzip_file.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(
  COMMAND "${GZIP}" -9n -c "${IN}"
  OUTPUT_FILE "${OUT}.part"
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}.part")
  message(FATAL_ERROR "gzip ${IN} into ${OUT} failed (${status}): ${err}")
endif()
file(RENAME "${OUT}.part" "${OUT}")
