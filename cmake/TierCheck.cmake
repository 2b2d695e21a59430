# The tier check of a built tree:
#
#   cmake -DBUILD_DIR=<build folder> -P cmake/TierCheck.cmake
#
# Silent when every library keeps to its row of cmake/Tiers.cmake; else one
# line per fault and a failing status. It reads what the build did (see
# cmake/ProjectLayers.cmake for what configuring writes down for it):
#   - every library of the tree stands in a row of the table;
#   - what each library reaches, as CMake resolved it (its file API's code
#     model): the targets it builds on (links, objects, a precompiled
#     header) and, through its probe, every target and library file that a
#     program linking it links, aliases and imported targets followed back
#     to the library they stand for; a file, "-l" (found in the link line's
#     "-L" folders or by its name), a response file (the compiler's or the
#     linker's) or a linker script (or one it includes) that is or names
#     one of our libraries counts as that library
#     (TierCheckLinks.cmake); and the modules its row loads;
#   - what its objects use: a function or variable that the objects of
#     another library define, however the declaration came (a program or a
#     test linking both brings it; a weak reference too, a weak definition
#     the other's replaces, and a symbol the other wraps), a symbol both
#     define (a copy of the other's code), and a loader of modules (dlopen,
#     dlsym, Qt's QLibrary ...), which only a row that names what it loads
#     may call (TierCheckSymbols.cmake);
#   - the programmatic identifiers its own files name, or the constants of
#     them it names, that another library registers (TierCheckNames.cmake);
#   - every file each of its objects read (Ninja's record of the compiler's
#     dependency files, with what the compile of the precompiled header it
#     uses read, the objects of object libraries it takes in, and its header
#     probe: every header of its include folders), symbolic links resolved,
#     each file belonging to the library whose folder holds it, and a file
#     that holds what a file of another library holds, whole, with a few
#     lines changed or among lines of its own, belonging to that one, as do
#     files of its own that hold one between them (TierCheckCopies.cmake).
# A library fails where it reaches, or reads a file of, a library its row
# forbids, also through a library of a row that leaves out some of what
# its own forbids (the row's gaps: a row of its own that forbids nothing),
# whose reaches are followed and judged by its row. A build older than the tree (a file that configuring or a compile
# read has changed since, a folder it globbed gained or lost a file) is
# refused: what it saw is not the tree. The test
# "tiers" runs it once the tree is built; the tree in cmake/tests/layers
# holds one library per fault it must find.
cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR)
  message(FATAL_ERROR "TierCheck: give the build folder: cmake -DBUILD_DIR=<folder> -P TierCheck.cmake")
endif()
file(REAL_PATH "${BUILD_DIR}" build_dir)
if(NOT EXISTS ${build_dir}/CMakeFiles/ProjectTiers.cmake)
  message(FATAL_ERROR "TierCheck: ${build_dir} is not a build folder configured with cmake/ProjectLayers.cmake")
endif()
include(${build_dir}/CMakeFiles/ProjectTiers.cmake)
set(faults "")

# The table and the code model are those of the tree as it is: no file that
# configuring read has changed since it wrote build.ninja, its last file (the
# table and the glob record come before it), and no folder it globbed has
# gained or lost a file, which the build's own glob check (run here as Ninja
# runs it, so that the next build configures again) marks on its stamp.
if(EXISTS ${build_dir}/CMakeFiles/VerifyGlobs.cmake)
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${build_dir}/CMakeFiles/VerifyGlobs.cmake OUTPUT_QUIET)
endif()
execute_process(COMMAND ${tier_make_program} -C ${build_dir} -t query build.ninja OUTPUT_VARIABLE query)
string(REGEX REPLACE "\n  outputs:.*$" "" query "${query}")
string(REGEX MATCHALL "\n    [^\n]+" inputs "${query}")
foreach(input IN LISTS inputs)
  string(REGEX REPLACE "^\n    (\\| )?" "" input "${input}")
  if(EXISTS "${input}" AND "${input}" IS_NEWER_THAN ${build_dir}/build.ninja)
    if(input STREQUAL "${build_dir}/CMakeFiles/cmake.verify_globs")
      set(input "the files of a folder it globbed")
    endif()
    message(FATAL_ERROR "TierCheck: ${build_dir} was configured before ${input} changed: build it first")
  endif()
endforeach()

# <path> made absolute (a relative one is in the build folder) and, where
# the file is there, with its symbolic links resolved.
function(tier_real_path path out)
  cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${build_dir}" NORMALIZE)
  if(EXISTS "${path}")
    file(REAL_PATH "${path}" path)
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The <member> of each object of the JSON array at <path>... of <json>.
function(tier_json_members out json member)
  set(values "")
  string(JSON array ERROR_VARIABLE missing GET "${json}" ${ARGN})
  if(NOT missing)
    string(JSON count LENGTH "${array}")
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(index RANGE ${last})
        string(JSON value GET "${array}" ${index} ${member})
        list(APPEND values "${value}")
      endforeach()
    endif()
  endif()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

# --- Every library in a row --------------------------------------------------

# "tier_of_<library>"; "checked": the libraries whose row forbids anything;
# "rank_<library>", the place of its row in the table, from the lowest up.
set(checked "")
set(rank 0)
foreach(tier IN LISTS tier_rows)
  foreach(library IN LISTS tier_row_${tier} tier_outside_${tier})
    set("rank_${library}" ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
  foreach(library IN LISTS tier_row_${tier})
    if(DEFINED "tier_of_${library}")
      list(APPEND faults "${library} stands in two rows, ${tier_of_${library}} and ${tier}")
      continue()
    endif()
    set("tier_of_${library}" ${tier})
    if(tier_forbidden_${tier})
      list(APPEND checked ${library})
    endif()
  endforeach()
endforeach()
foreach(library IN LISTS tier_libraries)
  if(NOT DEFINED "tier_of_${library}")
    list(APPEND faults "${library} is a library in no tier: add it to the row of its tier in cmake/Tiers.cmake")
  endif()
endforeach()
# "judged": the libraries checked, and those a row's reach is followed
# through: a library its row may reach whose own row leaves out some of what
# it forbids (tier_gaps_<tier>, a row of its own that forbids nothing, say),
# where what it reaches is judged by the row of whoever reaches it.
set(judged ${checked})
foreach(tier IN LISTS tier_rows)
  list(APPEND judged ${tier_gaps_${tier}})
endforeach()
list(REMOVE_DUPLICATES judged)

# --- The code model ----------------------------------------------------------

set(reply ${build_dir}/.cmake/api/v1/reply)
file(GLOB indexes ${reply}/index-*.json)
if(NOT indexes)
  message(FATAL_ERROR "TierCheck: ${build_dir} has no code model yet: build it (its first build configures it again to get one)")
endif()
list(SORT indexes)
list(GET indexes -1 index)
file(READ ${index} json)
string(JSON model GET "${json}" reply codemodel-v2 jsonFile)
file(READ ${reply}/${model} json)
string(JSON targets GET "${json}" configurations 0 targets)
string(JSON count LENGTH "${targets}")
math(EXPR last "${count} - 1")

# For each library (and its probe, under the library's name): its type
# ("type_"), the targets it builds on ("edges_"), the fragments of its link
# line ("fragments_"), the headers its compiles include first ("forced_");
# for each artifact of ours, its library by path ("artifact_") and by file
# name ("named_").
set(nodes "")
foreach(index RANGE ${last})
  string(JSON name GET "${targets}" ${index} name)
  string(FIND "${name}" "${tier_probe_prefix}" at)
  if(at EQUAL 0)
    string(REPLACE "${tier_probe_prefix}" "" node "${name}")
  elseif(name IN_LIST tier_libraries)
    set(node "${name}")
  else()
    continue()
  endif()
  list(APPEND nodes ${node})
  string(JSON file GET "${targets}" ${index} jsonFile)
  file(READ ${reply}/${file} json)
  if(name STREQUAL node)
    string(JSON "type_${node}" GET "${json}" type)
  endif()
  tier_json_members(ids "${json}" id dependencies)
  foreach(id IN LISTS ids)
    string(REGEX REPLACE "::@[0-9a-f]+$" "" dependency "${id}")
    if(NOT dependency STREQUAL node)
      list(APPEND "edges_${node}" "${dependency}|")
    endif()
  endforeach()
  tier_json_members(fragments "${json}" fragment link commandFragments)
  list(APPEND "fragments_${node}" ${fragments})
  if(name STREQUAL node)
    # Its sources: those written in C or C++ ("sources_"), read for the
    # names it creates; the rest that no compile takes (an object made by a
    # command, one kept in its folder: headers and the like are no objects)
    # go into its archive as they are ("archived_"), as do files its
    # archiver is given.
    string(JSON sources ERROR_VARIABLE missing GET "${json}" sources)
    if(NOT missing)
      string(REGEX MATCHALL "{[^{}]*}" sources "${sources}")
      foreach(source IN LISTS sources)
        if(NOT source MATCHES "\"path\" : \"([^\"]+)\"")
          continue()
        endif()
        set(path "${CMAKE_MATCH_1}")
        cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${tier_source_dir}" NORMALIZE)
        if(path MATCHES "\\.(c|cc|cpp|cxx)$")
          if(NOT path MATCHES "/Unity/unity_[^/]*$")
            list(APPEND "sources_${node}" "${path}")
          endif()
        elseif(NOT source MATCHES "\"compileGroupIndex\"" AND NOT path MATCHES "\\.(h|hh|hpp|hxx|inc|rule|txt|in)$")
          list(APPEND "archived_${node}" "${path}")
        endif()
      endforeach()
    endif()
    tier_json_members(fragments "${json}" fragment archive commandFragments)
    foreach(fragment IN LISTS fragments)
      separate_arguments(words UNIX_COMMAND "${fragment}")
      list(APPEND "archived_${node}" ${words})
    endforeach()
    tier_json_members(paths "${json}" path artifacts)
    foreach(path IN LISTS paths)
      tier_real_path("${path}" path)
      set("artifact_${path}" ${name})
      get_filename_component(file_name "${path}" NAME)
      list(APPEND "named_${file_name}" ${name})
    endforeach()
    string(JSON groups ERROR_VARIABLE missing GET "${json}" compileGroups)
    if(NOT missing)
      string(JSON group_count LENGTH "${groups}")
      math(EXPR group_last "${group_count} - 1")
      foreach(group RANGE ${group_last})
        tier_json_members(flags "${groups}" fragment ${group} compileCommandFragments)
        string(REGEX MATCHALL "-include +[^ ]+" forced "${flags}")
        foreach(flag IN LISTS forced)
          string(REGEX REPLACE "^-include +" "" header "${flag}")
          cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${build_dir}" NORMALIZE)
          list(APPEND "forced_${node}" "${header}")
        endforeach()
      endforeach()
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES nodes)

# The libraries from outside the tree that stand in a row (OUTSIDE in
# cmake/Tiers.cmake), by their files ("artifact_", and "named_" under the
# name "-l" finds them by too); "outside": all of them.
set(outside "")
foreach(tier IN LISTS tier_rows)
  foreach(name IN LISTS tier_outside_${tier})
    list(APPEND outside ${name})
    foreach(path IN LISTS tier_outside_files_${name})
      tier_real_path("${path}" real)
      foreach(form IN ITEMS "${path}" "${real}")
        set("artifact_${form}" ${name})
        get_filename_component(file_name "${form}" NAME)
        list(APPEND "named_${file_name}" ${name})
        if(file_name MATCHES "^(lib.*\\.so)\\.[0-9.]+$")
          list(APPEND "named_${CMAKE_MATCH_1}" ${name})
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/TierCheckLinks.cmake)

# Its link line, and what its archive takes in: the libraries of ours they
# bring are reached, the objects and archives of nobody's are read as its
# own ("brought_"), and the symbols a "--defsym" or a linker script
# assignment uses are used by it ("aliases_").
foreach(node IN LISTS nodes)
  tier_link_line("${fragments_${node}}" links "brought_${node}" "aliases_${node}")
  list(APPEND "edges_${node}" ${links})
  foreach(path IN LISTS "archived_${node}")
    tier_archived("${path}" library object)
    if(library)
      list(APPEND "edges_${node}" "${library}|its archive takes in ${path}")
    endif()
    list(APPEND "brought_${node}" ${object})
  endforeach()
endforeach()

# A row's libraries reach the modules it loads as they reach what they link.
foreach(tier IN LISTS tier_rows)
  foreach(library IN LISTS tier_row_${tier})
    foreach(module IN LISTS tier_loads_${tier})
      list(APPEND "edges_${library}" "${module}|loaded at run time")
    endforeach()
  endforeach()
endforeach()

# --- What each library reaches -----------------------------------------------

# The targets <node> reaches: those it builds on, however deep.
function(tier_reach node out)
  set(reached "")
  set(queue ${node})
  while(queue)
    list(POP_FRONT queue current)
    foreach(edge IN LISTS "edges_${current}")
      string(REGEX REPLACE "\\|.*$" "" target "${edge}")
      if(NOT target STREQUAL node AND NOT target IN_LIST reached)
        list(APPEND reached ${target})
        list(APPEND queue ${target})
      endif()
    endforeach()
  endwhile()
  set(${out} "${reached}" PARENT_SCOPE)
endfunction()

# The way from <library> to a <target> it reaches, for the fault's line
# ("tier -> host -> ui"): a library's list holds everything its links bring
# (tier's holds ui as well as host), so each step takes a target that leads
# on to <target> before <target> itself.
function(tier_way library target out)
  set(way "${library}")
  set(current "${library}")
  set(passed "${library}")
  while(NOT current STREQUAL target)
    set(next "")
    foreach(edge IN LISTS "edges_${current}")
      string(REGEX REPLACE "\\|.*$" "" step "${edge}")
      if(step STREQUAL target)
        if(NOT next)
          set(next "${edge}")
        endif()
      elseif(NOT step IN_LIST passed)
        tier_reach(${step} further)
        if(target IN_LIST further)
          set(next "${edge}")
          break()
        endif()
      endif()
    endforeach()
    if(NOT next)
      break()  # (cannot be: <target> is reached)
    endif()
    string(REGEX REPLACE "\\|.*$" "" current "${next}")
    string(REGEX REPLACE "^[^|]*\\|" "" how "${next}")
    list(APPEND passed "${current}")
    if(how)
      string(APPEND way " -> ${current} (${how})")
    else()
      string(APPEND way " -> ${current}")
    endif()
  endwhile()
  set(${out} "${way}" PARENT_SCOPE)
endfunction()

foreach(library IN LISTS judged)
  tier_reach(${library} reached)
  set("reached_${library}" ${reached})
endforeach()
foreach(library IN LISTS checked)
  set(tier ${tier_of_${library}})
  foreach(target IN LISTS "reached_${library}")
    if(target IN_LIST tier_forbidden_${tier})
      tier_way(${library} ${target} way)
      list(APPEND faults "${library} (tier ${tier}) must not reach ${target}: ${way}")
    endif()
  endforeach()
endforeach()

# --- What each library's objects read ----------------------------------------

if(NOT tier_generator MATCHES "^Ninja")
  message(FATAL_ERROR "TierCheck: what each object read is known in a Ninja build only (configure with -G Ninja)")
endif()
execute_process(COMMAND ${tier_make_program} -C ${build_dir} -t deps
                OUTPUT_VARIABLE deps ERROR_VARIABLE error RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "TierCheck: ${tier_make_program} -t deps failed: ${error}")
endif()

# Whose objects count: those of each judged library and of every object
# library, whose objects go into the libraries that link it ("compiled_").
# With them, the precompiled headers their compiles use ("wanted_"): what
# the compile of one read stands for what every object using it read, which
# the compiler's dependency file of that object leaves out.
foreach(library IN LISTS nodes)
  if(library IN_LIST judged OR type_${library} STREQUAL "OBJECT_LIBRARY")
    set("compiled_${library}" ON)
    foreach(header IN LISTS "forced_${library}")
      set("wanted_${header}.gch" ON)
    endforeach()
  endif()
endforeach()

# "reads_<library>" (its objects, and its header probe's), "reads_<precompiled
# header>"; "objects_<library>": the object files of each library of ours.
# An object that a file it read has changed since ("stale") says the build
# is older than the tree: what it read then is not what it reads now.
string(REPLACE "\n" ";" lines "${deps}")
set(current "")
set(stale "")
foreach(line IN LISTS lines)
  if(line MATCHES "^    ")
    if(current)
      string(SUBSTRING "${line}" 4 -1 read)
      list(APPEND "${current}" "${read}")
      # (A path in the build folder is recorded relative to it, and the check
      # runs wherever it is started.)
      set(file "${read}")
      if(NOT file MATCHES "^/")
        set(file "${build_dir}/${read}")
      endif()
      if(NOT stale AND "${file}" IS_NEWER_THAN "${absolute}")
        set(stale "${object} was compiled before ${read} changed")
      endif()
    endif()
  elseif(line MATCHES "^(.+): #deps ")
    set(object "${CMAKE_MATCH_1}")
    set(current "")
    cmake_path(ABSOLUTE_PATH object BASE_DIRECTORY "${build_dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    if(DEFINED "wanted_${absolute}")
      set(current "reads_${absolute}")
    elseif(object MATCHES "(^|/)CMakeFiles/([^/]+)\\.dir/")
      set(library "${CMAKE_MATCH_2}")
      string(FIND "${library}" "${tier_headers_prefix}" at)
      if(at EQUAL 0)
        string(REPLACE "${tier_headers_prefix}" "" library "${library}")
      elseif(object MATCHES "\\.o$" AND library IN_LIST nodes)
        list(APPEND "objects_${library}" "${absolute}")
      endif()
      if(DEFINED "compiled_${library}")
        set(current "reads_${library}")
      endif()
    endif()
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "TierCheck: ${build_dir} is older than the tree (${stale}): build it first")
endif()

# The libraries each folder belongs to ("folder_"): an outside library's
# include folders are its own.
foreach(library IN LISTS tier_libraries outside)
  foreach(folder IN LISTS tier_folders_${library} tier_outside_folders_${library})
    tier_real_path("${folder}" folder)
    list(APPEND "folder_${folder}" ${library})
  endforeach()
endforeach()

# The libraries whose folder is the nearest one holding <file>
# ("owners_<file>"), and the file with its links resolved ("real_<file>"):
# worked out once for each file, whoever read it.
macro(tier_owners file)
  if(NOT DEFINED "owners_${file}")
    tier_real_path("${file}" real)
    set(owners "")
    set(folder "${real}")
    while(TRUE)
      cmake_path(GET folder PARENT_PATH parent)
      if(parent STREQUAL folder)
        break()
      endif()
      set(folder "${parent}")
      if(DEFINED "folder_${folder}")
        set(owners ${folder_${folder}})
        break()
      endif()
    endwhile()
    set("owners_${file}" "${owners}")
    set("real_${file}" "${real}")
  endif()
endmacro()

include(${CMAKE_CURRENT_LIST_DIR}/TierCheckCopies.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TierCheckSymbols.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TierCheckNames.cmake)
tier_read_symbols(nodes)

# What each judged library read, once: "files_<library>_<unit>", the files
# its objects (and those of the object libraries it takes in, the units)
# read; "realreads_<library>", their real paths. Its own files and
# nobody's are read for the names it creates; every file but the system's
# for the constants of names it names, and compared with the files of the
# libraries some row forbids.
set(all_read "")
foreach(library IN LISTS checked)
  foreach(forbidden IN LISTS tier_forbidden_${tier_of_${library}})
    tier_index_files(${forbidden})
  endforeach()
endforeach()
set(tier_names_libraries ${judged})
foreach(library IN LISTS judged)
  foreach(source IN LISTS "sources_${library}")
    tier_real_path("${source}" source)
    tier_names_file("${source}" ${library})
  endforeach()
  set(units ${library})
  foreach(target IN LISTS "reached_${library}")
    if(type_${target} STREQUAL "OBJECT_LIBRARY")
      list(APPEND units ${target})
    endif()
  endforeach()
  set("units_${library}" ${units})
  set("realreads_${library}" "")
  foreach(unit IN LISTS units)
    set(reads ${reads_${unit}})
    foreach(header IN LISTS "forced_${unit}")
      list(APPEND reads ${reads_${header}.gch})
    endforeach()
    list(REMOVE_DUPLICATES reads)
    set("files_${library}_${unit}" ${reads})
    foreach(read IN LISTS reads)
      tier_owners("${read}")
      string(FIND "${real_${read}}" "/usr/" at)
      if(at EQUAL 0 OR NOT EXISTS "${real_${read}}")
        continue()  # the system's headers, which every library reads, are no copies of ours
      endif()
      list(APPEND "realreads_${library}" "${real_${read}}")
      list(APPEND all_read "${real_${read}}")
      tier_copy_candidate("${real_${read}}")
      set(owners ${owners_${read}})
      if(library IN_LIST owners OR NOT owners)
        tier_names_file("${real_${read}}" ${library})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES "realreads_${library}")
endforeach()
tier_read_names(all_read)
tier_find_copies()

# What <library> reads that the row <tier> forbids, into "read_reaches":
# "<owner>|read|<file>" for a file of a library the row forbids, and
# "<owner>|copy|<how>" for a copy of one (the library's own or nobody's:
# the copier is the library itself) and "<owner>|read|<how>" for a copy
# that another library holds, which copied it. Of two files of the tree's
# libraries that hold the same code, the one of the lower row is the
# original (tier_copier_rank).
macro(tier_read_reaches library tier)
  set(read_reaches "")
  set(_own_reads "")
  set(_outside_read "")
  foreach(_unit IN LISTS "units_${library}")
    foreach(_read IN LISTS "files_${library}_${_unit}")
      set(_owners ${owners_${_read}})
      set(_forbidden_owner "")
      if(NOT "${library}" IN_LIST _owners)
        foreach(_owner IN LISTS _owners)
          if(_owner IN_LIST tier_forbidden_${tier})
            set(_forbidden_owner ${_owner})
            break()
          endif()
        endforeach()
      endif()
      if(_forbidden_owner AND _forbidden_owner IN_LIST outside)
        # (An outside library's headers, one line for them all.)
        if(NOT _forbidden_owner IN_LIST _outside_read)
          list(APPEND _outside_read ${_forbidden_owner})
          set("_outside_first_${_forbidden_owner}" "${_read}")
          set("_outside_more_${_forbidden_owner}" 0)
        else()
          math(EXPR "_outside_more_${_forbidden_owner}" "${_outside_more_${_forbidden_owner}} + 1")
        endif()
      elseif(_forbidden_owner)
        set(_shown "${_read}")
        if(NOT "${real_${_read}}" STREQUAL "${_read}")
          string(APPEND _shown " (${real_${_read}})")
        endif()
        if(NOT "${_unit}" STREQUAL "${library}")
          string(APPEND _shown ", compiled in from ${_unit}")
        endif()
        list(APPEND read_reaches "${_forbidden_owner}|read|${_shown}")
      else()
        tier_copier_rank("${library}" "${_owners}" "${real_${_read}}" _rank)
        set(_copy "")
        if(DEFINED "copies_${real_${_read}}")
          tier_copy_of("${real_${_read}}" "${tier_forbidden_${tier}}" "${_rank}" _copy)
        endif()
        if(_copy)
          string(REGEX REPLACE "\\|.*$" "" _owner "${_copy}")
          string(REGEX REPLACE "^.*\\|" "" _how "${_copy}")
          if("${library}" IN_LIST _owners OR NOT _owners)
            list(APPEND read_reaches "${_owner}|copy|${_read} ${_how}")
          else()
            list(JOIN _owners ", " _holders)
            list(APPEND read_reaches "${_owner}|read|${_read} ${_how}, copied by ${_holders}")
          endif()
        elseif(DEFINED "parts_${real_${_read}}" AND ("${library}" IN_LIST _owners OR NOT _owners))
          list(APPEND _own_reads "${real_${_read}}")
          set("copier_rank_${real_${_read}}" "${_rank}")
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(_owner IN LISTS _outside_read)
    set(_shown "${_outside_first_${_owner}}")
    if(_outside_more_${_owner} GREATER 0)
      string(APPEND _shown " and ${_outside_more_${_owner}} more of its headers")
    endif()
    list(APPEND read_reaches "${_owner}|read|${_shown}")
  endforeach()
  # Parts of an original in files of its own, which hold it between them,
  # or each a part of it.
  if(_own_reads)
    list(REMOVE_DUPLICATES _own_reads)
    tier_split_copies("${_own_reads}" "${tier_forbidden_${tier}}" _split)
    foreach(_copy IN LISTS _split)
      string(REGEX REPLACE "\\|.*$" "" _owner "${_copy}")
      string(REGEX REPLACE "^.*\\|" "" _how "${_copy}")
      list(APPEND read_reaches "${_owner}|copy|${_how}")
    endforeach()
  endif()
endmacro()

# What the judged <library> reaches as the row <tier> judges it, into
# "reaches": "<target>|<how>" for each library the row forbids or follows a
# reach through, and ":loads|<how>" and ":creates|<how>" (TierCheckSymbols.cmake,
# TierCheckNames.cmake); and into "read_reaches" what it reads that the row
# forbids.
macro(tier_reaches library tier)
  set(reaches "")
  foreach(_target IN LISTS "reached_${library}")
    if(_target IN_LIST tier_forbidden_${tier} OR _target IN_LIST tier_gaps_${tier})
      tier_way(${library} ${_target} _way)
      string(REGEX REPLACE "^[^ ]+ -> " "" _way "${_way}")
      list(APPEND reaches "${_target}|:way|${_way}")
    endif()
  endforeach()
  tier_symbol_reaches(${library} ${tier} "${units_${library}}" _more)
  list(APPEND reaches ${_more})
  tier_name_reaches(${library} ${tier} _more)
  list(APPEND reaches ${_more})
  tier_read_reaches(${library} ${tier})
endmacro()

# The way on from <way> by the reach <entry> ("<target>|<how>" or
# "<target>|:way|<steps>").
function(tier_step way entry out)
  string(REGEX REPLACE "\\|.*$" "" target "${entry}")
  string(REGEX REPLACE "^[^|]*\\|(.*)$" "\\1" how "${entry}")
  if(how MATCHES "^:way\\|(.*)$")
    set(${out} "${way} -> ${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "${way} -> ${target} (${how})" PARENT_SCOPE)
  endif()
endfunction()

foreach(library IN LISTS checked)
  set(tier ${tier_of_${library}})
  set(prefix "${library} (tier ${tier})")
  tier_reaches(${library} ${tier})
  # What it reaches itself (its links are judged above).
  set(queue "")
  set(seen "")
  foreach(entry IN LISTS reaches)
    string(REGEX REPLACE "\\|.*$" "" target "${entry}")
    string(REGEX REPLACE "^[^|]*\\|(.*)$" "\\1" how "${entry}")
    if(target STREQUAL ":loads")
      list(APPEND faults "${prefix} loads modules at run time (${how}), which its row does not name (LOADS in cmake/Tiers.cmake)")
    elseif(target STREQUAL ":creates")
      list(APPEND faults "${prefix} creates classes by their names at run time (${how}), which its row does not name (LOADS in cmake/Tiers.cmake)")
    elseif(how MATCHES "^:way")
      if(target IN_LIST tier_gaps_${tier})
        tier_step("${library}" "${entry}" way)
        list(APPEND queue "${target}|${way}")
      endif()
    elseif(target IN_LIST tier_forbidden_${tier})
      if(NOT target IN_LIST seen)
        list(APPEND seen ${target})
        list(APPEND faults "${prefix} must not reach ${target}: ${library} -> ${target} (${how})")
      endif()
    else()
      tier_step("${library}" "${entry}" way)
      list(APPEND queue "${target}|${way}")
    endif()
  endforeach()
  foreach(entry IN LISTS read_reaches)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 owner)
    list(GET parts 1 verb)
    list(GET parts 2 detail)
    list(APPEND faults "${prefix} must not ${verb} files of ${owner}: ${detail}")
  endforeach()
  # What it reaches through the libraries of its gaps, judged by its row
  # (a library its links reach, which the row forbids, is named above).
  foreach(target IN LISTS "reached_${library}")
    if(target IN_LIST tier_forbidden_${tier})
      list(APPEND seen ${target})
    endif()
  endforeach()
  set(followed "")
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "\\|.*$" "" through "${item}")
    string(REGEX REPLACE "^[^|]*\\|(.*)$" "\\1" way "${item}")
    if(through IN_LIST followed)
      continue()
    endif()
    list(APPEND followed ${through})
    tier_reaches(${through} ${tier})
    foreach(entry IN LISTS read_reaches)
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 owner)
      list(GET parts 1 verb)
      list(GET parts 2 detail)
      if(verb STREQUAL "copy")
        list(APPEND reaches "${owner}|holds ${detail}")
      else()
        list(APPEND reaches "${owner}|reads ${detail}")
      endif()
    endforeach()
    foreach(entry IN LISTS reaches)
      string(REGEX REPLACE "\\|.*$" "" target "${entry}")
      string(REGEX REPLACE "^[^|]*\\|(.*)$" "\\1" how "${entry}")
      if(target STREQUAL ":loads")
        list(APPEND faults "${prefix} loads modules at run time through ${through} (${way}; ${how}), which its row does not name (LOADS in cmake/Tiers.cmake)")
      elseif(target STREQUAL ":creates")
        list(APPEND faults "${prefix} creates classes by their names at run time through ${through} (${way}; ${how}), which its row does not name (LOADS in cmake/Tiers.cmake)")
      elseif(target IN_LIST tier_forbidden_${tier})
        if(NOT target IN_LIST seen)
          list(APPEND seen ${target})
          tier_step("${way}" "${entry}" further)
          list(APPEND faults "${prefix} must not reach ${target}: ${further}")
        endif()
      elseif(NOT target IN_LIST followed)
        tier_step("${way}" "${entry}" further)
        list(APPEND queue "${target}|${further}")
      endif()
    endforeach()
  endwhile()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layering faults (tiers: cmake/Tiers.cmake; the check: cmake/TierCheck.cmake):\n  ${text}\n")
endif()
