# Finds SQL quoted by hand: a value's single quotes doubled anywhere but in
# the one quoting helper (HELPER, platform/sqltext), through which every
# value reaches a statement or a recordset filter.
#
#   cmake -DROOT=<source tree> -DHELPER=platform/sqltext -P HandQuoting.cmake
#
# Looks at the .cpp and .h files of every folder of ROOT but the build
# folders; fails naming each file and what it found there.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -DHELPER=<folder> -P HandQuoting.cmake")
endif()

set(nl "\n")
# Replace(text, "'", "''") and its kind.
set(replaced [["'" *, *"''"]])
# A loop that writes a quote after a quote: if (c == '\'') out += '\''; and
# out += c == '\'' ? "''" : ...
set(doubled "== *'\\\\''[^${nl}]*(\\+= *'\\\\''|\"''\")")

file(GLOB tops LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
file(GLOB files ${ROOT}/*.cpp ${ROOT}/*.h)
foreach(top IN LISTS tops)
  if(top MATCHES "^(build|\\.)" OR NOT IS_DIRECTORY ${ROOT}/${top})
    continue()
  endif()
  file(GLOB_RECURSE found ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.h)
  list(APPEND files ${found})
endforeach()
if(HELPER)
  list(FILTER files EXCLUDE REGEX "^${ROOT}/${HELPER}/")
endif()
list(SORT files)

set(faults "")
foreach(file IN LISTS files)
  file(READ ${file} text)
  string(REGEX MATCHALL "${replaced}|${doubled}" hits "${text}")
  foreach(hit IN LISTS hits)
    file(RELATIVE_PATH shown ${ROOT} ${file})
    string(APPEND faults "\n  ${shown}: ${hit}")
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "SQL quoted by hand (use sqltext::SqlString, SqlLiteral or filterString):${faults}")
endif()
list(LENGTH files count)
message(STATUS "No SQL quoted by hand in ${count} files")
