# Finds traps that let a failure go unsaid without naming why, in product
# code: a handler of automation::AutomationError (or of std::exception, which
# swallows it and a stop of the session too) whose body does nothing (empty,
# comments alone, or only statements that do nothing with the failure:
# (void)e;, automation::Err().clear();, automation::TrapError(); whose answer
# is dropped, return;, continue;, break;), and a catch (...) whose body
# holds such statements alone, or nothing at all without the comment a
# destructor's catch-all gives on what it leaves behind. Such a trap either tells
# (raises, shows, answers a failure value its caller tells) or names its case
# with DropError (ErrorTrap.h). A handler that calls a function of its own
# is taken to do what that function does, and one whose statement is a
# macro to what the macro says: a macro that expands to nothing, or a helper
# that only traps, is not seen.
#
#   cmake -DROOT=<source tree> -P EmptyTraps.cmake
#
# Looks at the .cpp and .h files of ROOT but the build folders and the
# folders of tests (tests, testsupport, benchmarks, the checks' fixtures);
# fails naming each file and line.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P EmptyTraps.cmake")
endif()

set(nl "\n")
set(ws "[ \t\r${nl}]*")
# A handler whose body holds no block, and the failures whose handlers are
# read.
set(handler "catch${ws}\\([^()]*\\)${ws}\\{[^{}]*\\}")
set(failure "^(const${ws})?(::)?(automation::)?(AutomationError|std::exception|std::runtime_error)")
# The statements that do nothing with a failure (one variable each: a
# statement holds the list separator).
set(nothing_1 ";")
set(nothing_2 "\\(void\\)${ws}[A-Za-z_][A-Za-z0-9_]*${ws};")
set(nothing_3 "static_cast<void>\\(${ws}[A-Za-z_][A-Za-z0-9_]*${ws}\\)${ws};")
set(nothing_4 "(\\(void\\)${ws})?(automation::)?TrapError\\([^;()]*\\)${ws};")
set(nothing_5 "(automation::)?Err\\(\\)\\.clear\\(\\)${ws};")
set(nothing_6 "(return|continue|break)${ws};")

# Whether the handler <hit> lets its failure go unnamed.
function(unnamed_trap hit out)
  set(result OFF)
  string(REGEX MATCH "^catch${ws}\\(([^()]*)\\)${ws}\\{(.*)\\}$" parts "${hit}")
  set(caught "${CMAKE_MATCH_1}")
  set(body "${CMAKE_MATCH_2}")
  string(STRIP "${caught}" caught)
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " code "${body}")
  string(REGEX REPLACE "//[^${nl}]*" " " code "${code}")
  string(STRIP "${code}" code)
  set(commented OFF)
  if(NOT code STREQUAL body AND NOT body MATCHES "^${ws}$")
    set(commented ON)
  endif()
  set(idle "${code}")
  foreach(statement RANGE 2 6)
    string(REGEX REPLACE "${nothing_${statement}}" "" idle "${idle}")
  endforeach()
  string(REGEX REPLACE "${nothing_1}" "" idle "${idle}")
  string(STRIP "${idle}" idle)
  if(idle STREQUAL "")
    if(caught MATCHES "${failure}")
      set(result ON)  # nothing done with it: empty, comments, idle statements
    elseif(caught STREQUAL "...")
      # A catch-all with comments alone is a destructor's or a cleanup's;
      # one that does only idle statements, or is bare, drops unnamed.
      if(NOT code STREQUAL "" OR NOT commented)
        set(result ON)
      endif()
    endif()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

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
  if(NOT text MATCHES "catch")
    continue()
  endif()
  # (One handler at a time: a handler's text holds the list separator.)
  set(rest "${text}")
  set(offset 0)
  while(TRUE)
    string(REGEX MATCH "${handler}" hit "${rest}")
    if(hit STREQUAL "")
      break()
    endif()
    string(FIND "${rest}" "${hit}" at)
    string(LENGTH "${hit}" length)
    math(EXPR skip "${at} + ${length}")
    unnamed_trap("${hit}" unnamed)
    if(unnamed)
      math(EXPR start "${offset} + ${at}")
      string(SUBSTRING "${text}" 0 ${start} before)
      string(REGEX MATCHALL "${nl}" lines "${before}")
      list(LENGTH lines line)
      math(EXPR line "${line} + 1")
      file(RELATIVE_PATH shown ${ROOT} ${file})
      string(APPEND faults "\n  ${shown}:${line}")
    endif()
    string(SUBSTRING "${rest}" ${skip} -1 rest)
    math(EXPR offset "${offset} + ${skip}")
  endwhile()
endforeach()
if(faults)
  message(FATAL_ERROR "Traps that drop a failure unnamed (tell it, or name its case: automation::DropError):${faults}")
endif()
list(LENGTH files count)
message(STATUS "No unnamed empty trap in ${count} files")
