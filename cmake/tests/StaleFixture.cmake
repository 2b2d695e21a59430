# The tier check on a build older than its tree must refuse instead of
# passing on what the build saw then: the tree of faults (built by
# CheckFixture.cmake) has a file one of its objects read changed, then a
# file its configuring read, then a globbed folder's files.
#   cmake -DBUILD_DIR=... -P StaleFixture.cmake
cmake_minimum_required(VERSION 3.25)

function(expect_refusal expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${BUILD_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/../TierCheck.cmake
                  OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE failed)
  string(REGEX REPLACE "[ \n]+" " " report "${report}")
  if(NOT failed OR NOT report MATCHES "${expected}")
    message(FATAL_ERROR "The tier check did not refuse a stale build (${expected}):\n${report}")
  endif()
endfunction()

file(TOUCH ${BUILD_DIR}/faults/generated/Texts.h)
expect_refusal("is older than the tree \\([^)]*generated\\.dir[^)]* was compiled before [^)]*/generated/Texts\\.h changed\\): build it first")
file(TOUCH ${BUILD_DIR}/CMakeFiles/VerifyGlobs.cmake)
expect_refusal("was configured before [^ ]*/VerifyGlobs\\.cmake changed: build it first")
# (The code model's query is a globbed file: without it the folder has lost one.)
set(query ${BUILD_DIR}/.cmake/api/v1/query/codemodel-v2)
file(REMOVE ${query})
expect_refusal("was configured before the files of a folder it globbed changed: build it first")
file(WRITE ${query} "")
