# Finds traps that let a failure go unsaid without naming why, in product
# code (EmptyTraps.awk reads the files): a handler of any failure, a
# macro's too (Qt's QT_TRY and QT_CATCH are read as try and catch), whose
# body does nothing with it (empty, comments alone, blocks that hold nothing
# else, branches that hold nothing on a condition that calls nothing, or
# only statements that do nothing with the failure: (void)e;, (void)0;,
# std::ignore = e;, automation::Err().clear();, automation::TrapError(); whose
# answer is dropped, the failure kept in a variable never read (the trapped
# error, std::current_exception(), e.what() ...), return;, co_return;,
# continue;, break;, a goto), or that clears Err and answers a default, but a
# destructor's catch (...), which holds the comment on what it leaves behind
# and nothing else (a handler of a destructor's function-try-block is none:
# its end throws the failure on, out of the destructor; a handler of a
# constructor's function-try-block drops nothing: its end throws the failure
# on to whoever constructs). Such a trap either tells (raises, shows,
# answers a failure value its caller tells) or names its case with DropError
# (ErrorTrap.h). And a trap around a query that reads rows (select ... from,
# in the try block or given to a constant, a macro or a variable it names)
# that names its case, but FailureValue, or answers a default without
# trapping the failure (returns one, or makes the variables that hold the
# rows empty: rows = {};, items.clear();, rows.reset();): the rows read are
# what someone is shown, and a read that failed would show nothing as if
# nothing were there. A statement that reads a setting (t_SystemProfile, a user's
# ICClassUserProfile) or only the shape of a table (where 1 = 0), or writes,
# is no such read, but the other statements of its try block still are. A handler that calls a function of its own is
# taken to do what that function does, a read in a function the try block
# calls is not seen, and one whose statement is a macro to what the macro
# says: a macro that expands to nothing, or a helper that only traps, is not
# seen.
#
#   cmake -DROOT=<source tree> -P EmptyTraps.cmake
#
# Looks at the C++ sources and headers of ROOT, of every name they go by
# (.cpp .cc .cxx .c++ .cppm .ixx .mpp .h .hh .hpp .hxx .h++ .inl .ipp .tpp
# .tcc .txx .inc, and each of them configured from a .in) but the build folders and the folders of tests
# (tests, testsupport, benchmarks, the checks' fixtures); fails naming each
# file and line.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P EmptyTraps.cmake")
endif()

# (A file a build configures into a source, a module's interface, the
# templates a header pulls in under any of their names.)
set(kinds cpp cc cxx c++ cppm ixx mpp h hh hpp hxx h++ inl ipp tpp tcc txx inc)
list(TRANSFORM kinds APPEND ".in" OUTPUT_VARIABLE configured)
list(APPEND kinds ${configured})
list(TRANSFORM kinds PREPEND "${ROOT}/*." OUTPUT_VARIABLE here)
file(GLOB files RELATIVE ${ROOT} ${here})
file(GLOB tops LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
foreach(top IN LISTS tops)
  if(top MATCHES "^(build|\\.|tests$|benchmarks$|cmake$)" OR NOT IS_DIRECTORY ${ROOT}/${top})
    continue()
  endif()
  list(TRANSFORM kinds PREPEND "${ROOT}/${top}/*." OUTPUT_VARIABLE under)
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${under})
  list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "(^|/)(tests|testsupport|benchmarks|fixture)/")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "No C++ file under ${ROOT}")
endif()

execute_process(COMMAND awk -f ${CMAKE_CURRENT_LIST_DIR}/EmptyTraps.awk ${files}
                WORKING_DIRECTORY ${ROOT} OUTPUT_VARIABLE found RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "EmptyTraps.awk failed (${status})")
endif()
string(REGEX MATCHALL "U\t[^\n]*" unnamed "${found}")
string(REGEX MATCHALL "R\t[^\n]*" reads "${found}")
list(TRANSFORM unnamed REPLACE "^U\t" "\n  ")
list(TRANSFORM reads REPLACE "^R\t" "\n  ")
list(JOIN unnamed "" unnamed)
list(JOIN reads "" reads)
set(faults "")
if(unnamed)
  string(APPEND faults "\nTraps that drop a failure unnamed (tell it, or name its case: automation::DropError):"
         "${unnamed}")
endif()
if(reads)
  string(APPEND faults "\nTraps that drop the failure of a read of rows (tell it, or keep it in Err: "
         "automation::Dropped::FailureValue):${reads}")
endif()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
list(LENGTH files count)
message(STATUS "No unnamed empty trap in ${count} files")
