# The layers of the tree: the tier table's rows, and what configuring writes
# down for the tier check that runs once the tree is built.
#
# project_tier(<tier> LIBRARIES <names>... [OUTSIDE <imported targets>...]
#              [MUST_NOT_REACH <target | tier:<name>>...]
#              [LOADS <targets>...] [CREATES <programmatic identifiers>...])
#   One row of the tier table (cmake/Tiers.cmake): the libraries of a tier
#   and what none of them may reach. Names of libraries that are not built
#   yet may stand in the table; they are checked once they exist. OUTSIDE
#   names libraries from outside the tree (imported targets: their library
#   files, and the include folders that are theirs alone) that stand in the
#   row of the layer of ours that wraps them: a row that forbids the tier
#   forbids them too, by a link, a symbol their files define or a header of
#   theirs read (a target not found is left out). LOADS
#   names the modules its libraries load at run time (dlopen), which they
#   reach as they reach what they link; a library of a row that names none
#   loads nothing. CREATES names the programmatic identifiers its libraries
#   may create by name although a library the row forbids registers them
#   (the row's comment says what they reach through it); any other name
#   created reaches the library that registers it. A row that leaves out
#   some of what another row forbids is a gap of that row: what the other
#   row's libraries reach through its libraries is followed (TierCheck.cmake).
#
# The tier check (cmake/TierCheck.cmake, the test "tiers") reads what the
# build did, not what its files say: how CMake resolved each link (its file
# API's code model, which configuring asks for here) and which files each
# object read (Ninja's record of the compiler's dependency files). A library
# reaches a target when it builds on it (its links, objects or precompiled
# header), or when a program that links the library links the target; a
# library reads the files of the library whose folder holds them, whatever
# path the compile took to them. Configuring writes what
# the check needs to know that the code model does not say:
#   - the rows of the table, each forbidden tier expanded to its libraries;
#   - every library of the tree and the folders it holds, its source folder
#     (or the folder project_library was called from) and its part of the
#     build folder;
#   - the gaps of each row (above);
#   - for each library whose row forbids anything, or that is in a gap, a
#     probe: a program that links only that library, never built, whose link
#     line in the code model is what any program linking the library gets;
#   - and for each of those that is not a module, a header probe: an object
#     library that only preprocesses every header of the library's include
#     folders, as a library using it sees them, so that what its headers read
#     counts as read by the library itself, whoever includes them (a
#     header-only library, a header none of its own sources includes).
# Configuring itself stops at one fault, which reads text: a library that
# lists one of ours in DEPS while none of its public headers includes a
# header of it (it belongs in PRIVATE_DEPS).
include_guard(GLOBAL)
set(PROJECT_LAYERS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(project_tier tier)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;OUTSIDE;MUST_NOT_REACH;LOADS;CREATES" ${ARGN})
  get_property(tiers GLOBAL PROPERTY PROJECT_TIERS)
  if(NOT tier IN_LIST tiers)
    set_property(GLOBAL APPEND PROPERTY PROJECT_TIERS ${tier})
  endif()
  set_property(GLOBAL APPEND PROPERTY PROJECT_TIER_${tier}_LIBRARIES ${ARG_LIBRARIES})
  set_property(GLOBAL APPEND PROPERTY PROJECT_TIER_${tier}_OUTSIDE ${ARG_OUTSIDE})
  set_property(GLOBAL APPEND PROPERTY PROJECT_TIER_${tier}_MUST_NOT_REACH ${ARG_MUST_NOT_REACH})
  set_property(GLOBAL APPEND PROPERTY PROJECT_TIER_${tier}_LOADS ${ARG_LOADS})
  string(TOLOWER "${ARG_CREATES}" creates)
  set_property(GLOBAL APPEND PROPERTY PROJECT_TIER_${tier}_CREATES ${creates})
endfunction()

# The code model comes from a query file that CMake reads when it starts
# configuring: written during the first configure of a build folder, it is
# answered only by the next one. The glob, taken before the file is written,
# is what makes that next one happen: at the first build Ninja finds the
# query among the globbed files and configures again, once. (tools/setup and
# tools/run-tests write the file before they configure, which saves that.)
set(PROJECT_CODE_MODEL_QUERY ${CMAKE_BINARY_DIR}/.cmake/api/v1/query/codemodel-v2)
file(GLOB _project_query CONFIGURE_DEPENDS ${PROJECT_CODE_MODEL_QUERY})
if(NOT _project_query)
  file(WRITE ${PROJECT_CODE_MODEL_QUERY} "")
endif()

# The folders a target's users search for its headers: its
# INTERFACE_INCLUDE_DIRECTORIES that are folders (no generator expressions).
function(_project_include_folders target out)
  set(folders "")
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    foreach(dir IN LISTS dirs)
      if(NOT dir MATCHES "^\\$<" AND IS_DIRECTORY "${dir}")
        list(APPEND folders "${dir}")
      endif()
    endforeach()
  endif()
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()

# The first-level folders under a target's own include directories: the
# prefixes its headers are included by ("ui" for "ui/Dialogs.h").
function(_project_header_prefixes target out)
  set(prefixes "")
  _project_include_folders(${target} dirs)
  foreach(dir IN LISTS dirs)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
    foreach(entry IN LISTS entries)
      if(IS_DIRECTORY ${dir}/${entry})
        list(APPEND prefixes ${entry})
      endif()
    endforeach()
  endforeach()
  set(${out} "${prefixes}" PARENT_SCOPE)
endfunction()

# The DEPS entries of ours that no public header includes a header of, one
# line each.
function(_project_public_deps_faults out)
  set(faults "")
  get_property(ours GLOBAL PROPERTY PROJECT_LIBRARIES)
  foreach(library IN LISTS ours)
    get_target_property(deps ${library} PROJECT_PUBLIC_DEPS)
    if(NOT deps)
      continue()
    endif()
    get_target_property(folder ${library} PROJECT_FOLDER)
    file(GLOB_RECURSE headers ${folder}/include/*.h)
    set(includes "")
    foreach(header IN LISTS headers)
      file(STRINGS ${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^<>\"/]+/")
      list(APPEND includes ${lines})
    endforeach()
    foreach(dep IN LISTS deps)
      if(NOT dep IN_LIST ours)
        continue()  # outside libraries (SQLite, threads) are not checked
      endif()
      _project_header_prefixes(${dep} prefixes)
      if(NOT prefixes)
        continue()
      endif()
      list(JOIN prefixes "|" alternatives)
      set(lines "${includes}")
      list(FILTER lines INCLUDE REGEX "#[ \t]*include[ \t]*[<\"](${alternatives})/")
      if(NOT lines)
        list(APPEND faults "${library} lists ${dep} in DEPS, but no header in ${folder}/include includes one of ${dep}: move it to PRIVATE_DEPS")
      endif()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# Every library target of the tree, from <dir> down.
function(_project_library_targets dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "_LIBRARY$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _project_library_targets(${subdir} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The folders whose files belong to <library>: the folder project_library
# was called from (else the one that made it), its counterpart in the build
# folder, and the folder of its objects.
function(_project_library_folders library out)
  get_target_property(folder ${library} PROJECT_FOLDER)
  if(NOT folder)
    get_target_property(folder ${library} SOURCE_DIR)
  endif()
  set(folders "${folder}")
  cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${folder}" NORMALIZE in_tree)
  if(in_tree)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE relative)
    list(APPEND folders "${CMAKE_BINARY_DIR}/${relative}")
  endif()
  get_target_property(binary ${library} BINARY_DIR)
  list(APPEND folders "${binary}/CMakeFiles/${library}.dir")
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()

# The headers under <library>'s own include folders: those of its
# INTERFACE_INCLUDE_DIRECTORIES that lie in one of <folders>.
function(_project_library_headers library folders out)
  set(headers "")
  _project_include_folders(${library} dirs)
  foreach(dir IN LISTS dirs)
    foreach(folder IN LISTS folders)
      cmake_path(IS_PREFIX folder "${dir}" NORMALIZE inside)
      if(inside)
        file(GLOB_RECURSE found ${dir}/*.h ${dir}/*.hh ${dir}/*.hpp ${dir}/*.hxx)
        list(APPEND headers ${found})
        break()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  list(SORT headers)
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# The header probe of <library> (see above), when it has headers.
function(_project_header_probe library prefix)
  _project_library_folders(${library} folders)
  _project_library_headers(${library} "${folders}" headers)
  if(NOT headers)
    return()
  endif()
  list(TRANSFORM headers PREPEND "#include \"")
  list(TRANSFORM headers APPEND "\"")
  list(JOIN headers "\n" text)
  set(source ${CMAKE_BINARY_DIR}/CMakeFiles/tier-headers/${library}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${text}\n")
  add_library(${prefix}${library} OBJECT ${source})
  # Compiled as the library's own sources are (a header may need what only
  # they see), or as its users compile when it has no sources.
  get_target_property(type ${library} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${prefix}${library} PRIVATE ${library})
  else()
    foreach(kind INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      set_property(TARGET ${prefix}${library} PROPERTY ${kind} "$<TARGET_PROPERTY:${library},${kind}>")
    endforeach()
    add_dependencies(${prefix}${library} ${library})
  endif()
  set(launcher ${PROJECT_LAYERS_DIR}/compile-check --preprocess)
  get_target_property(own ${library} CXX_COMPILER_LAUNCHER)
  if(own)
    list(APPEND launcher ${own})
  endif()
  set_target_properties(${prefix}${library} PROPERTIES UNITY_BUILD OFF CXX_COMPILER_LAUNCHER "${launcher}")
endfunction()

# The type of <target> if it is a library that the tree builds, else "".
function(_project_library_type target out)
  set(result "")
  if(TARGET ${target})
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(type MATCHES "_LIBRARY$" AND NOT imported AND NOT aliased)
      set(result ${type})
    endif()
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The files of the imported library <target> (its location in each of its
# configurations, the files it links by path) into <files>, and the include
# folders that are its own (none that a target it links names too, nor the
# compiler's own) into <folders>.
function(_project_outside_library target files folders)
  set(found "")
  get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
  set(kinds IMPORTED_LOCATION)
  foreach(configuration IN LISTS configurations)
    string(TOUPPER "${configuration}" configuration)
    list(APPEND kinds IMPORTED_LOCATION_${configuration})
  endforeach()
  get_target_property(type ${target} TYPE)
  foreach(kind IN LISTS kinds)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(location ${target} ${kind})
      if(location)
        list(APPEND found "${location}")
      endif()
    endif()
  endforeach()
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  set(shared "${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}")
  foreach(link IN LISTS links)
    if(link MATCHES "^/" AND EXISTS "${link}")
      list(APPEND found "${link}")
    elseif(TARGET "${link}")
      get_target_property(theirs ${link} INTERFACE_INCLUDE_DIRECTORIES)
      if(theirs)
        list(APPEND shared ${theirs})
      endif()
    endif()
  endforeach()
  set(own "")
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS dirs)
    if(dir AND NOT dir MATCHES "^\\$<" AND NOT dir IN_LIST shared AND IS_DIRECTORY "${dir}")
      list(APPEND own "${dir}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${files} "${found}" PARENT_SCOPE)
  set(${folders} "${own}" PARENT_SCOPE)
endfunction()

function(project_check_layers)
  _project_public_deps_faults(faults)
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Layering faults (tiers: cmake/Tiers.cmake; helpers: cmake/ProjectTargets.cmake):\n  ${text}\n")
  endif()

  set(table "# Written when the build is configured (cmake/ProjectLayers.cmake), read by cmake/TierCheck.cmake.\n")
  string(APPEND table "set(tier_generator [==[${CMAKE_GENERATOR}]==])\n")
  string(APPEND table "set(tier_make_program [==[${CMAKE_MAKE_PROGRAM}]==])\n")
  string(APPEND table "set(tier_readelf [==[${CMAKE_READELF}]==])\n")
  string(APPEND table "set(tier_source_dir [==[${CMAKE_SOURCE_DIR}]==])\n")
  _project_library_targets(${CMAKE_SOURCE_DIR} libraries)
  string(APPEND table "set(tier_libraries [==[${libraries}]==])\n")
  foreach(library IN LISTS libraries)
    _project_library_folders(${library} folders)
    string(APPEND table "set(tier_folders_${library} [==[${folders}]==])\n")
  endforeach()

  get_property(tiers GLOBAL PROPERTY PROJECT_TIERS)
  string(APPEND table "set(tier_rows [==[${tiers}]==])\n")
  set(probe_prefix "tier-probe.")
  string(APPEND table "set(tier_probe_prefix [==[${probe_prefix}]==])\n")
  set(headers_prefix "tier-headers.")
  string(APPEND table "set(tier_headers_prefix [==[${headers_prefix}]==])\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CMakeFiles/tier-probe.cpp CONTENT "int main() { return 0; }\n")
  foreach(tier IN LISTS tiers)
    get_property(members GLOBAL PROPERTY PROJECT_TIER_${tier}_LIBRARIES)
    get_property(rules GLOBAL PROPERTY PROJECT_TIER_${tier}_MUST_NOT_REACH)
    set(forbidden_${tier} "")
    foreach(rule IN LISTS rules)
      if(rule MATCHES "^tier:(.*)$")
        get_property(names GLOBAL PROPERTY PROJECT_TIER_${CMAKE_MATCH_1}_LIBRARIES)
        get_property(outside GLOBAL PROPERTY PROJECT_TIER_${CMAKE_MATCH_1}_OUTSIDE)
        foreach(name IN LISTS outside)
          if(TARGET ${name})
            list(APPEND forbidden_${tier} ${name})
          endif()
        endforeach()
      else()
        set(names ${rule})
      endif()
      foreach(name IN LISTS names)
        _project_library_type(${name} type)
        if(type)
          list(APPEND forbidden_${tier} ${name})
        endif()
      endforeach()
    endforeach()
    set(row_${tier} "")
    foreach(member IN LISTS members)
      _project_library_type(${member} type)
      if(type)
        list(APPEND row_${tier} ${member})
      endif()
    endforeach()
  endforeach()
  # The gaps of each row: the libraries it may reach whose own row leaves
  # out some of what it forbids (a row of its own that forbids nothing, say),
  # through which the check follows what the row's libraries reach.
  set(followed "")
  foreach(tier IN LISTS tiers)
    set(gaps_${tier} "")
    if(NOT forbidden_${tier})
      continue()
    endif()
    foreach(other IN LISTS tiers)
      set(missing ${forbidden_${tier}})
      if(forbidden_${other})
        list(REMOVE_ITEM missing ${forbidden_${other}})
      endif()
      if(other STREQUAL tier OR NOT missing)
        continue()
      endif()
      foreach(member IN LISTS row_${other})
        if(NOT member IN_LIST forbidden_${tier})
          list(APPEND gaps_${tier} ${member})
          list(APPEND followed ${member})
        endif()
      endforeach()
    endforeach()
  endforeach()
  foreach(tier IN LISTS tiers)
    get_property(loads GLOBAL PROPERTY PROJECT_TIER_${tier}_LOADS)
    get_property(creates GLOBAL PROPERTY PROJECT_TIER_${tier}_CREATES)
    foreach(member IN LISTS row_${tier})
      # (A module is loaded, never linked: its own link line is all it brings.)
      get_target_property(type ${member} TYPE)
      if((forbidden_${tier} OR member IN_LIST followed) AND NOT type STREQUAL "MODULE_LIBRARY")
        add_executable(${probe_prefix}${member} EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/CMakeFiles/tier-probe.cpp)
        set_target_properties(${probe_prefix}${member} PROPERTIES UNITY_BUILD OFF)
        target_link_libraries(${probe_prefix}${member} PRIVATE ${member})
        _project_header_probe(${member} ${headers_prefix})
      endif()
    endforeach()
    string(APPEND table "set(tier_row_${tier} [==[${row_${tier}}]==])\nset(tier_forbidden_${tier} [==[${forbidden_${tier}}]==])\n")
    string(APPEND table "set(tier_gaps_${tier} [==[${gaps_${tier}}]==])\n")
    string(APPEND table "set(tier_loads_${tier} [==[${loads}]==])\nset(tier_creates_${tier} [==[${creates}]==])\n")
    # The outside libraries of the row, each with its files and folders.
    get_property(outside GLOBAL PROPERTY PROJECT_TIER_${tier}_OUTSIDE)
    set(present "")
    foreach(name IN LISTS outside)
      if(TARGET ${name})
        list(APPEND present ${name})
        _project_outside_library(${name} files folders)
        string(APPEND table "set(tier_outside_files_${name} [==[${files}]==])\n")
        string(APPEND table "set(tier_outside_folders_${name} [==[${folders}]==])\n")
      endif()
    endforeach()
    string(APPEND table "set(tier_outside_${tier} [==[${present}]==])\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/CMakeFiles/ProjectTiers.cmake "${table}")
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} ID project_check_layers CALL project_check_layers)
