# Helpers that keep every library's CMakeLists.txt to a few lines.
#
# project_library(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
#   Sources: src/*.cpp of the calling folder; public headers: include/.
#   DEPS are the public dependencies: only what the headers in include/ need
#   (their includes, their types). Everything the sources alone use goes in
#   PRIVATE_DEPS, so that a library linking this one cannot include those
#   headers by accident. The check at the end of configuring refuses a DEPS
#   entry of ours that no public header includes (see ProjectLayers.cmake).
# project_tests(<name> [SHARDS <n>] [DEPS <targets>...])
#   One GoogleTest executable <name>Tests from tests/*.cpp, run by CTest.
#   It links <name> and DEPS: list every library whose headers the tests
#   include, the library's private dependencies included. SHARDS splits a
#   long-running program into n CTest entries (<name>.1 ...), each running
#   every n-th test through GoogleTest's sharding, so that they run side by
#   side instead of one program setting the length of the whole test stage.
# project_test_time_limit(<test>...)
#   Gives each CTest entry of the calling folder the time after which CTest
#   ends it as failed: ten times its usual time in the seed of test times
#   (tools/test-costs), at least two minutes and at most fifteen. A test
#   that hangs on a fault (a wait that never ends, a loop) fails in a time
#   of its own, while a slower machine (two processors, the sanitizers' run)
#   stays well inside it. project_tests() does it; a test added otherwise
#   calls it, or the folder calls project_test_time_limits_here() once,
#   which does it for every test of the folder at the end of the folder.
# project_program(<name> [DEPS <targets>...])
#   An executable from src/*.cpp of the calling folder.
# project_test_code(<target>)
#   Compiles <target> as the tests' own code (PROJECT_TEST_CHECK_FLAGS, above
#   project_tests), and a test program keeps what the product writes into a
#   user's places (settings, data, logs, locks) in a temporary folder of its
#   own: project_tests() does it; a test program made otherwise calls it.
# project_benchmark(<name> SOURCES <files>... [DEPS <targets>...])
#   A benchmark program (benchmarks/). Its figures mean something only in a
#   Release build, so it is a program only when RETAIL_BENCHMARKS is on (the
#   default of a Release build). Otherwise its sources are checked by the
#   compiler, without generating code (cmake/compile-check), by the target
#   "benchmarks", which is not part of "all": tools/run-tests builds it with
#   "all", in one run, to prove they compile.
#
# The tier of each library (and what a tier may not reach) is the table in
# cmake/Tiers.cmake.

include(${CMAKE_CURRENT_LIST_DIR}/ProjectLayers.cmake)

# project_pkg_module(<name> <module>)
#   The imported target PkgConfig::<name> of a library that pkg-config
#   describes, as pkg_check_modules(<name> REQUIRED IMPORTED_TARGET <module>)
#   makes it (include folders, other compile flags, each library by its full
#   path, other link flags), from two runs of pkg-config where that asked it
#   about fifteen times: it was the largest part of configuring. Made once,
#   for the whole tree, however many folders ask for it.
function(project_pkg_module name module)
  if(TARGET PkgConfig::${name})
    return()
  endif()
  find_program(PKG_CONFIG_EXECUTABLE NAMES pkg-config REQUIRED)
  foreach(kind cflags libs)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --${kind} ${module} OUTPUT_VARIABLE flags
                    ERROR_VARIABLE error RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed)
      message(FATAL_ERROR "pkg-config cannot find ${module} (install its development package: tools/setup): ${error}")
    endif()
    separate_arguments(${kind} UNIX_COMMAND "${flags}")
  endforeach()
  set(includes "")
  set(compile_options "")
  foreach(flag IN LISTS cflags)
    if(flag MATCHES "^-I(.+)")
      list(APPEND includes "${CMAKE_MATCH_1}")
    else()
      list(APPEND compile_options "${flag}")
    endif()
  endforeach()
  set(folders "")
  foreach(flag IN LISTS libs)
    if(flag MATCHES "^-L(.+)")
      list(APPEND folders "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(libraries "")
  set(link_options "")
  foreach(flag IN LISTS libs)
    if(flag MATCHES "^-l(.+)")
      set(library "${CMAKE_MATCH_1}")
      find_library(project_pkg_${name}_${library} NAMES ${library} HINTS ${folders})
      if(project_pkg_${name}_${library})
        list(APPEND libraries "${project_pkg_${name}_${library}}")
      else()
        list(APPEND libraries "${flag}")
      endif()
    elseif(NOT flag MATCHES "^-L")
      list(APPEND link_options "${flag}")
    endif()
  endforeach()
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}" INTERFACE_COMPILE_OPTIONS "${compile_options}"
    INTERFACE_LINK_LIBRARIES "${libraries}" INTERFACE_LINK_OPTIONS "${link_options}")
endfunction()

# Two precompiled headers of standard (and GoogleTest) headers only, built
# once and reused by every target (the flags are the same everywhere). Our
# own headers stay out of them: a file must include what it uses (and
# loading a larger header cost this machine more than parsing ours saved).
# Every target uses them but those with other code-generation flags
# (position-independent, for Qt or a shared library), which cannot.
# A third, shared one for the Qt targets (position-independent: the test
# header and the Qt widget headers) was measured and not kept: it took 22 s
# of processor to make (188 MB), and saved some 3.5 s of each of the five or
# six compiles that would load it (22 s of 25 for the ui-qt tests' batch, one pair of runs at load 47):
# nothing gained on two processors.
option(RETAIL_PCH "Precompile the standard headers once for every target" ON)
set(PROJECT_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)
function(project_pch_targets)
  if(TARGET project_pch_library)
    return()
  endif()
  # Written only when it is missing or differs (file(CONFIGURE)): a new time
  # stamp at each configure compiled both objects again.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/empty.cpp CONTENT "")
  add_library(project_pch_library STATIC ${CMAKE_BINARY_DIR}/pch/empty.cpp)
  target_precompile_headers(project_pch_library PRIVATE ${PROJECT_PCH_DIR}/Library.h)
  add_library(project_pch_tests STATIC ${CMAKE_BINARY_DIR}/pch/empty.cpp)
  target_include_directories(project_pch_tests PRIVATE ${PROJECT_PCH_DIR})
  target_link_libraries(project_pch_tests PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(project_pch_tests PRIVATE ${PROJECT_PCH_DIR}/tests/Tests.h)
  project_test_code(project_pch_tests)
  # Their files are those of their folders, not of the folder that asked first.
  set_target_properties(project_pch_library PROPERTIES PROJECT_FOLDER ${PROJECT_PCH_DIR})
  set_target_properties(project_pch_tests PROPERTIES PROJECT_FOLDER ${PROJECT_PCH_DIR}/tests)
endfunction()

function(project_use_pch target kind)
  # (A tree without GoogleTest, such as the layering check's fixture, has none.)
  if(NOT RETAIL_PCH OR NOT TARGET GTest::gtest)
    return()
  endif()
  project_pch_targets()
  target_precompile_headers(${target} REUSE_FROM project_pch_${kind})
endfunction()

function(project_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "project_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  set_property(GLOBAL APPEND PROPERTY PROJECT_LIBRARIES ${name})
  if(NOT srcs)
    # Headers only (or not written yet).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name}
      PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
      PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    project_use_pch(${name} library)
  endif()
  set_property(TARGET ${name} PROPERTY PROJECT_PUBLIC_DEPS "${ARG_DEPS}")
  set_property(TARGET ${name} PROPERTY PROJECT_FOLDER "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# A fault that the sanitizers find in a program a test starts ends that
# program with an exit code of its own (86) instead of their default 1, the
# code of a program's own failure: a test that expects a program to fail
# would otherwise take the sanitizer's report for the failure it expects.
# Each allocation keeps 12 frames of the stack that made (or freed) it, for
# the report of a leak or a fault at it, instead of 30.
#
# With the address checks, the tests' processes also hold freed memory back
# for 32 MB of later frees instead of the address sanitizer's 256 MB: memory
# that waits that long before its reuse is fresh pages to every short
# process, and filling and faulting them in cost a third of the tests'
# processor time on this kind of machine. What that gives up: a use after
# free is found only while the memory is among the last 32 MB freed. Nor do
# they fill each new block with a marker byte: a read of memory never
# written then shows zeros or what an earlier block left (no check reports
# such a read either way). The two took a twentieth of a test program's
# processor time. The user's own options still win (they come after).
function(project_sanitizer_exit_code)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
               "ASAN_OPTIONS=string_prepend:quarantine_size_mb=32:max_malloc_fill_size=0:malloc_context_size=12:"
               "ASAN_OPTIONS=string_append::exitcode=86"
               "LSAN_OPTIONS=string_prepend:malloc_context_size=12:" "LSAN_OPTIONS=string_append::exitcode=86"
               "UBSAN_OPTIONS=string_append::exitcode=86")
endfunction()

# With the address checks, the tests' own code (the test programs and their
# support library) checks each memory access through the address sanitizer's
# call instead of code of its own at every access, and leaves out the frames
# that are kept aside for finding a use after return, which the runtime does
# only when ASAN_OPTIONS asks for detect_stack_use_after_return: those checks
# are the same, in about a sixth fewer instructions of compile. Nor does it
# put guard zones around its own local variables (asan-stack=0), which takes
# another seventh off those compiles, where they are a third of the test run's
# compile time on two processors. What that gives up: an overrun of a test's
# own local array, or a use of a test's local after its scope, is not
# reported; every access the libraries make and the tests' heap and global
# data are still checked. The libraries check every access inline. The shared
# precompiled test header is made with the same options as the code that loads
# it.
set(PROJECT_TEST_CHECK_FLAGS "")
if(RETAIL_SANITIZE AND RETAIL_ADDRESS_CHECKS)
  set(PROJECT_TEST_CHECK_FLAGS --param=asan-instrumentation-with-call-threshold=0 --param=asan-use-after-return=0
                               --param=asan-stack=0)
endif()
function(project_test_code target)
  if(PROJECT_TEST_CHECK_FLAGS)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:Check>:${PROJECT_TEST_CHECK_FLAGS}>")
  endif()
  # A test program keeps the files of the user's places in a temporary
  # folder of its own (tests/support/sandbox/TestSandbox.cpp).
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    if(NOT TARGET project_test_sandbox)
      add_library(project_test_sandbox OBJECT ${PROJECT_SOURCE_DIR}/tests/support/sandbox/TestSandbox.cpp)
      set_target_properties(project_test_sandbox PROPERTIES UNITY_BUILD OFF
                            PROJECT_FOLDER ${PROJECT_SOURCE_DIR}/tests/support/sandbox)
      if(PROJECT_TEST_CHECK_FLAGS)
        target_compile_options(project_test_sandbox PRIVATE "$<$<CONFIG:Check>:${PROJECT_TEST_CHECK_FLAGS}>")
      endif()
    endif()
    target_link_libraries(${target} PRIVATE project_test_sandbox)
  endif()
endfunction()

function(project_test_time_limit)
  get_property(read GLOBAL PROPERTY PROJECT_TEST_COSTS_READ)
  if(NOT read)
    # "<name> <runs> <seconds>" a line, up to a line "---".
    file(STRINGS ${PROJECT_SOURCE_DIR}/tools/test-costs lines)
    foreach(line IN LISTS lines)
      if(line STREQUAL "---")
        break()
      endif()
      if(line MATCHES "^([^ ]+) [0-9]+ ([0-9.]+)$")
        set_property(GLOBAL PROPERTY PROJECT_TEST_COST_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY PROJECT_TEST_COSTS_READ ON)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/test-costs)
  endif()
  foreach(test IN LISTS ARGN)
    get_property(cost GLOBAL PROPERTY PROJECT_TEST_COST_${test})
    set(limit 900)
    if(cost)
      string(REGEX REPLACE "\\..*" "" whole "${cost}")
      math(EXPR limit "(${whole} + 1) * 10")
      if(limit LESS 120)
        set(limit 120)
      elseif(limit GREATER 900)
        set(limit 900)
      endif()
    endif()
    set_tests_properties(${test} PROPERTIES TIMEOUT ${limit})
  endforeach()
endfunction()

function(project_test_time_limits_here)
  cmake_language(DEFER CALL _project_test_time_limits_of_folder)
endfunction()
function(_project_test_time_limits_of_folder)
  get_property(tests DIRECTORY PROPERTY TESTS)
  project_test_time_limit(${tests})
endfunction()

function(project_tests name)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}Tests ${srcs})
  target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src
                                                  ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  project_use_pch(${name}Tests tests)
  project_test_code(${name}Tests)
  # One CTest entry per executable keeps process start-up low; CTest runs
  # the executables in parallel.
  set(environment "RETAIL_SOURCE_DIR=${PROJECT_SOURCE_DIR};RETAIL_SETTINGS_FILE=${CMAKE_CURRENT_BINARY_DIR}/test-settings;RETAIL_DATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/test-data")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name}Tests --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    project_test_time_limit(${name})
    project_sanitizer_exit_code(${name})
    return()
  endif()
  # Each shard works in folders of its own (settings, data, working
  # folder): the shards run at the same time and each test assumes its
  # files are its own.
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(shard_dir ${CMAKE_CURRENT_BINARY_DIR}/shard-${number})
    file(MAKE_DIRECTORY ${shard_dir})
    add_test(NAME ${name}.${number} COMMAND ${name}Tests --gtest_brief=1
             WORKING_DIRECTORY ${shard_dir})
    set_tests_properties(${name}.${number} PROPERTIES
      ENVIRONMENT "RETAIL_SOURCE_DIR=${PROJECT_SOURCE_DIR};RETAIL_SETTINGS_FILE=${shard_dir}/test-settings;RETAIL_DATA_DIR=${shard_dir}/test-data;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    project_sanitizer_exit_code(${name}.${number})
    project_test_time_limit(${name}.${number})
  endforeach()
endfunction()

function(project_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  project_use_pch(${name} library)
endfunction()

if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(project_benchmarks_default ON)
else()
  set(project_benchmarks_default OFF)
endif()
option(RETAIL_BENCHMARKS "Build the benchmark programs (otherwise they are only compiled by the target benchmarks)"
       ${project_benchmarks_default})

# Where the benchmarks are not programs, nothing links what they compile: the
# compiler only checks their sources (cmake/compile-check), without the code
# generation that was about a fifth of their compile.
function(project_benchmark_compile target)
  if(NOT RETAIL_BENCHMARKS)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
                 ${PROJECT_SOURCE_DIR}/cmake/compile-check ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()

function(project_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(RETAIL_BENCHMARKS)
    add_executable(${name} ${ARG_SOURCES})
  else()
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${ARG_SOURCES})
    project_tier(tests LIBRARIES ${name})
  endif()
  project_benchmark_compile(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  project_use_pch(${name} library)
  add_dependencies(benchmarks ${name})
endfunction()
