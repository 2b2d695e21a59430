# Finds traps that let a failure go unsaid without naming why: a handler of
# automation::AutomationError whose body is empty (or a comment alone) in
# product code. Such a trap either tells (raises, shows, answers a failure
# value its caller tells) or names its case with DropError (ErrorTrap.h).
#
#   cmake -DROOT=<source tree> -P EmptyTraps.cmake
#
# Looks at the .cpp and .h files of ROOT but the build folders and the
# folders of tests (tests, testsupport, benchmarks, the checks' fixtures);
# fails naming each file and line.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P EmptyTraps.cmake")
endif()

set(nl "\n")
set(blank "([ \t\r${nl}]|//[^${nl}]*${nl})*")
set(empty_trap "catch *\\( *(const +)?(automation::)?AutomationError *& *[A-Za-z_0-9]* *\\) *\\{${blank}\\}")

file(GLOB tops LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
file(GLOB files ${ROOT}/*.cpp ${ROOT}/*.h)
foreach(top IN LISTS tops)
  if(top MATCHES "^(build|\\.|tests$|benchmarks$|cmake$)" OR NOT IS_DIRECTORY ${ROOT}/${top})
    continue()
  endif()
  file(GLOB_RECURSE found ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.h)
  list(APPEND files ${found})
endforeach()
set(product "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH relative ${ROOT} ${file})
  if(NOT relative MATCHES "(^|/)(tests|testsupport|benchmarks|fixture)/")
    list(APPEND product ${file})
  endif()
endforeach()
set(files ${product})
list(SORT files)

set(faults "")
foreach(file IN LISTS files)
  file(READ ${file} text)
  string(REGEX MATCHALL "${empty_trap}" hits "${text}")
  set(rest "${text}")
  set(offset 0)
  foreach(hit IN LISTS hits)
    string(FIND "${rest}" "${hit}" at)
    math(EXPR offset "${offset} + ${at}")
    string(SUBSTRING "${text}" 0 ${offset} before)
    string(REGEX MATCHALL "${nl}" lines "${before}")
    list(LENGTH lines line)
    math(EXPR line "${line} + 1")
    string(LENGTH "${hit}" length)
    math(EXPR skip "${at} + ${length}")
    string(SUBSTRING "${rest}" ${skip} -1 rest)
    math(EXPR offset "${offset} + ${length}")
    file(RELATIVE_PATH shown ${ROOT} ${file})
    string(APPEND faults "\n  ${shown}:${line}")
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Traps that drop a failure unnamed (tell it, or name its case: automation::DropError):${faults}")
endif()
list(LENGTH files count)
message(STATUS "No unnamed empty trap in ${count} files")
