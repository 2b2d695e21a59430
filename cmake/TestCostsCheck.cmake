cmake_minimum_required(VERSION 3.25)
# Fails when a test of the build is missing from the seed of test times
# (tools/test-costs) that tools/run-tests gives a fresh build folder, or has
# no time limit of its own. CTest starts the tests it has no time for last:
# a long one missing from the seed then runs alone at the end of the tests'
# stage while the other processors wait. Usage: cmake -DBUILD_DIR=<build> -DSEED=<tools/test-costs>
#                    -DCTEST=<ctest> -P TestCostsCheck.cmake
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} --show-only=json-v1
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD_DIR}")
endif()
file(STRINGS ${SEED} seed_lines)
set(seeded "")
foreach(line IN LISTS seed_lines)
  if(line STREQUAL "---")
    break()
  endif()
  string(REGEX MATCH "^[^ ]+" name "${line}")
  list(APPEND seeded "${name}")
endforeach()
string(JSON count LENGTH "${listing}" tests)
math(EXPR last "${count} - 1")
set(missing "")
set(unlimited "")
foreach(index RANGE ${last})
  string(JSON name GET "${listing}" tests ${index} name)
  if(NOT name IN_LIST seeded)
    list(APPEND missing "${name}")
  endif()
  # The time limit that project_test_time_limit() gives it: without one a
  # test that hangs holds CI until CTest's default of 25 minutes.
  set(limited OFF)
  string(JSON properties ERROR_VARIABLE none GET "${listing}" tests ${index} properties)
  if(NOT none)
    string(JSON property_count LENGTH "${properties}")
    math(EXPR last_property "${property_count} - 1")
    foreach(p RANGE ${last_property})
      string(JSON property GET "${properties}" ${p} name)
      if(property STREQUAL "TIMEOUT")
        set(limited ON)
      endif()
    endforeach()
  endif()
  if(NOT limited)
    list(APPEND unlimited "${name}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing_text)
  message(FATAL_ERROR "tools/test-costs has no time for these tests (copy a run's "
                      "Testing/Temporary/CTestCostData.txt over it):\n  ${missing_text}")
endif()
if(unlimited)
  list(JOIN unlimited "\n  " unlimited_text)
  message(FATAL_ERROR "these tests have no time limit (project_test_time_limit() in their CMakeLists.txt, "
                      "cmake/ProjectTargets.cmake):\n  ${unlimited_text}")
endif()
message(STATUS "tools/test-costs has a time for each of the ${count} tests, and each has a time limit")
