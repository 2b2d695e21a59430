# Helpers that keep every library's CMakeLists.txt to a few lines.
#
# project_library(<name> [DEPS <targets>...])
#   Sources: src/*.cpp of the calling folder; public headers: include/.
# project_tests(<name> [DEPS <targets>...])
#   One GoogleTest executable <name>Tests from tests/*.cpp, run by CTest.
# project_program(<name> [DEPS <targets>...])
#   An executable from src/*.cpp of the calling folder.

function(project_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(NOT srcs)
    # Headers only (or not written yet).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

function(project_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}Tests ${srcs})
  target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src
                                                  ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  # One CTest entry per executable keeps process start-up low; CTest runs
  # the executables in parallel.
  add_test(NAME ${name} COMMAND ${name}Tests --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900
    ENVIRONMENT "RETAIL_SOURCE_DIR=${PROJECT_SOURCE_DIR};RETAIL_SETTINGS_FILE=${CMAKE_CURRENT_BINARY_DIR}/test-settings;RETAIL_DATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/test-data")
endfunction()

function(project_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
