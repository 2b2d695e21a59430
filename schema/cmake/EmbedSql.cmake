# Turns the SQL scripts named by the manifests into a C++ source of string
# constants, so that the library needs nothing from the source tree at run
# time.
#
# cmake -DSQL_DIR=<schema/sql> -DOUTPUT=<file.cpp> -P EmbedSql.cmake
#
# Each manifest (<database>/scripts.txt) lists script paths below SQL_DIR,
# one a line, in the order they run; lines starting with # are comments.

cmake_minimum_required(VERSION 3.25)

set(delimiter "__schema_sql__")
set(databases account-set head-office account-control)
set(symbols kAccountSetScripts kHeadOfficeScripts kAccountControlScripts)

set(body "// Generated from schema/sql by EmbedSql.cmake; do not edit.\n")
string(APPEND body "#include \"EmbeddedScripts.h\"\n\nnamespace schema::detail {\n\n")

set(seen_files "")
foreach(db IN LISTS databases)
  file(STRINGS "${SQL_DIR}/${db}/scripts.txt" lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" entry)
    if(entry STREQUAL "" OR entry MATCHES "^#")
      continue()
    endif()
    if(NOT entry IN_LIST seen_files)
      list(APPEND seen_files "${entry}")
    endif()
  endforeach()
endforeach()

# One constant per file, shared by every database that runs it.
set(index 0)
foreach(entry IN LISTS seen_files)
  if(NOT EXISTS "${SQL_DIR}/${entry}")
    message(FATAL_ERROR "schema: script ${entry} named in a manifest does not exist")
  endif()
  file(READ "${SQL_DIR}/${entry}" text ENCODING UTF-8)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "schema: ${entry} contains the embedding delimiter")
  endif()
  string(APPEND body "static const char kScript${index}[] = R\"${delimiter}(${text})${delimiter}\";\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "\n")

list(LENGTH databases count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET databases ${i} db)
  list(GET symbols ${i} symbol)
  file(STRINGS "${SQL_DIR}/${db}/scripts.txt" lines ENCODING UTF-8)
  string(APPEND body "const std::vector<EmbeddedScript> ${symbol} = {\n")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" entry)
    if(entry STREQUAL "" OR entry MATCHES "^#")
      continue()
    endif()
    list(FIND seen_files "${entry}" position)
    string(APPEND body "    {\"${entry}\", kScript${position}},\n")
  endforeach()
  string(APPEND body "};\n\n")
endforeach()
string(APPEND body "}  // namespace schema::detail\n")

# Write only on change, so that an unchanged script set rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL body)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${body}")
