# Runs lupdate on a scratch copy of one catalogue and fails when an entry vanished from the
# sources (lupdate would drop it, and lrelease would compile it no more) or a text has no
# translation. Arguments: LUPDATE, OPTIONS, TS, FOLDERS, SCRATCH.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
get_filename_component(name ${TS} NAME)
file(COPY ${TS} DESTINATION ${SCRATCH})
set(copy ${SCRATCH}/${name})

execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${FOLDERS} -ts ${copy}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed on ${name}:\n${out}${err}")
endif()

file(READ ${copy} text)
string(REPLACE ";" "{semicolon}" text "${text}")  # a CMake list must not split a text
string(REGEX MATCHALL "<message>([^<]|<[^/]|</[^m])*</message>" messages "${text}")
set(faults)
foreach(message IN LISTS messages)
  string(REGEX MATCH "<source>[^<]*</source>" source "${message}")
  string(REPLACE "{semicolon}" ";" source "${source}")
  string(REGEX MATCH "<translation type=\"(vanished|obsolete)\"" gone "${message}")
  string(REGEX MATCH "<translation type=\"unfinished\"" open "${message}")
  if(gone)
    string(APPEND faults "  no longer in the sources: ${source}\n")
  elseif(open)
    string(APPEND faults "  no translation: ${source}\n")
  endif()
endforeach()
list(LENGTH messages count)
if(count EQUAL 0)
  message(FATAL_ERROR "${name}: lupdate left no entries")
endif()
if(faults)
  message(FATAL_ERROR "${name}: lupdate disagrees with the catalogue "
                      "(run the update_translations target, then translate):\n${faults}")
endif()
message(STATUS "${name}: ${count} entries, all in the sources and translated")
