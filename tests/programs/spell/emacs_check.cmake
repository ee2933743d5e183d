# Emacs's own ispell.el and flyspell run lexiform-spell as their spelling
# program on a dictionary compiled here from a small list. Skipped, with a
# message, where Emacs is not installed.
find_program(EMACS emacs)
if(NOT EMACS)
  message("SKIPPED: emacs is not installed (Debian's emacs-nox)")
  return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/words.txt
  "the\nquick\nbrown\nfox\njumped\nover\nlazy\ndog\nsimple\nsentence\nhere\nwell\nknown\n"
  "café\nwords\nsay\nhello\nhelp\nheld\nhell\nthere\n")
execute_process(COMMAND ${PREPARE} -q ${WORK_DIR}/words.txt ${WORK_DIR}/prepared.txt RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lexiform-prepare failed: ${status}")
endif()
execute_process(COMMAND ${LEXIFORM} ${WORK_DIR}/prepared.txt ${WORK_DIR}/words.dic
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lexiform failed: ${status}")
endif()
set(ENV{LEXIFORM_SPELL} ${SPELL})
set(ENV{LEXIFORM_TEST_DICTIONARY} ${WORK_DIR}/words.dic)
set(ENV{LEXIFORM_TEST_PERSONAL} ${WORK_DIR}/personal-words)
set(ENV{HOME} ${WORK_DIR})
set(ENV{LANG} C.UTF-8)
execute_process(COMMAND ${EMACS} --batch -Q -l ${CMAKE_CURRENT_LIST_DIR}/emacs_check.el
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "emacs: ${status}\n${err}")
endif()
