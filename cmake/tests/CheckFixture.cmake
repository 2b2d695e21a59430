# Configures and compiles the tree of faults in layers/ (-DFAULTS=ON) and runs
# the tier check on it, which must fail: its report goes to REPORT, where
# each layers.* test looks for its line.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DGENERATOR=Ninja -DMAKE_PROGRAM=<ninja> -DREPORT=... -P CheckFixture.cmake
cmake_minimum_required(VERSION 3.25)

# The code model query, written before the first configure, is answered by it.
file(WRITE ${BUILD_DIR}/.cmake/api/v1/query/codemodel-v2 "")
file(REMOVE ${REPORT})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR} -DFAULTS=ON
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The tree of faults did not configure")
endif()

# Only its libraries' compiles, their header probes and the objects that
# commands of their own make: the check reads what they read and the
# symbols of their objects, and the links from the code
# model (the archives, and the probes that are never built, would triple the
# steps). ui's archive alone is made: faults link it by its file.
include(${BUILD_DIR}/CMakeFiles/ProjectTiers.cmake)
execute_process(COMMAND ${MAKE_PROGRAM} -C ${BUILD_DIR} -t targets all OUTPUT_VARIABLE outputs)
string(REGEX MATCHALL "[^\n]+: (CXX_COMPILER__|CUSTOM_COMMAND)[^\n]*" outputs "${outputs}")
set(compiles ui)
foreach(output IN LISTS outputs)
  if(output MATCHES "^([^:]*\\.o): CUSTOM_COMMAND")
    list(APPEND compiles "${CMAKE_MATCH_1}")  # an object a library takes in
  elseif(output MATCHES "^(.*CMakeFiles/([^/]+)\\.dir/.*): ")
    string(REPLACE "${tier_headers_prefix}" "" library "${CMAKE_MATCH_2}")
    if(library IN_LIST tier_libraries)
      list(APPEND compiles "${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
execute_process(COMMAND ${MAKE_PROGRAM} -C ${BUILD_DIR} -j 2 ${compiles} OUTPUT_VARIABLE output ERROR_VARIABLE output
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The tree of faults did not compile:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${BUILD_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/../TierCheck.cmake
                OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE failed)
file(WRITE ${REPORT} "${report}")
message("${report}")
if(NOT failed)
  message(FATAL_ERROR "The tier check passed the tree of faults")
endif()
