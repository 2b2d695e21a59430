# The layers of the tree, checked when the build is configured.
#
# project_tier(<tier> LIBRARIES <names>... [MUST_NOT_REACH <target | tier:<name>>...])
#   One row of the tier table (cmake/Tiers.cmake): the libraries of a tier
#   and what none of them may reach. Names of libraries that are not built
#   yet may stand in the table; they are checked once they exist.
#
# A library reaches a target when it links it, publicly or privately, or
# links a library that reaches it, however deep: every target whose code its
# own code can end up calling. (A middle tier that links the host privately
# reaches a window if the host links one, even privately.) After the last
# CMakeLists.txt is read the check stops the configuration with one line
# per fault when
#   - a library reaches a target that its tier's row forbids (the line shows
#     the path, e.g. "QelX -> host -> ui"),
#   - a source or header of such a library includes a header of it
#     (`#include "ui/Dialogs.h"`), whatever include path would make it work,
#   - a library lists one of our libraries in DEPS while none of its public
#     headers includes a header of it (it belongs in PRIVATE_DEPS).
include_guard(GLOBAL)

function(project_tier tier)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;MUST_NOT_REACH" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY PROJECT_TIERS ${tier})
  set_property(GLOBAL APPEND PROPERTY PROJECT_TIER_${tier}_LIBRARIES ${ARG_LIBRARIES})
  set_property(GLOBAL APPEND PROPERTY PROJECT_TIER_${tier}_MUST_NOT_REACH ${ARG_MUST_NOT_REACH})
endfunction()

# The first-level folders under a target's own include directories: the
# prefixes its headers are included by ("ui" for "ui/Dialogs.h"). Kept once
# found: the check asks for each target many times.
function(_project_header_prefixes target out)
  get_property(known GLOBAL PROPERTY _PROJECT_PREFIXES_${target} SET)
  if(known)
    get_property(prefixes GLOBAL PROPERTY _PROJECT_PREFIXES_${target})
    set(${out} "${prefixes}" PARENT_SCOPE)
    return()
  endif()
  set(prefixes "")
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    foreach(dir IN LISTS dirs)
      if(dir MATCHES "^\\$<" OR NOT IS_DIRECTORY "${dir}")
        continue()
      endif()
      file(GLOB entries LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
      foreach(entry IN LISTS entries)
        if(IS_DIRECTORY ${dir}/${entry})
          list(APPEND prefixes ${entry})
        endif()
      endforeach()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY _PROJECT_PREFIXES_${target} "${prefixes}")
  set(${out} "${prefixes}" PARENT_SCOPE)
endfunction()

# The links of a target: public and private ("$<LINK_ONLY:x>" is a private
# link of a static library), without generator expressions of other kinds.
function(_project_links target out)
  set(links "")
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  set(result "")
  foreach(dep IN LISTS links)
    if(dep MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(dep ${CMAKE_MATCH_1})
    endif()
    if(dep MATCHES "^\\$<|::" OR NOT TARGET ${dep} OR dep IN_LIST result)
      continue()
    endif()
    list(APPEND result ${dep})
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The targets of ours that <target> reaches, and for each the shortest path
# to it in the variable _project_path_<id> (id: the name as a C identifier).
function(_project_reach target out)
  set(reached "")
  set(queue ${target})
  string(MAKE_C_IDENTIFIER "${target}" tid)
  set(_project_path_${tid} "${target}")
  while(queue)
    list(POP_FRONT queue current)
    string(MAKE_C_IDENTIFIER "${current}" cid)
    _project_links(${current} next)
    foreach(dep IN LISTS next)
      if(dep STREQUAL target OR dep IN_LIST reached)
        continue()
      endif()
      list(APPEND reached ${dep})
      list(APPEND queue ${dep})
      string(MAKE_C_IDENTIFIER "${dep}" id)
      set(_project_path_${id} "${_project_path_${cid}} -> ${dep}" PARENT_SCOPE)
      set(_project_path_${id} "${_project_path_${cid}} -> ${dep}")
    endforeach()
  endwhile()
  set(${out} "${reached}" PARENT_SCOPE)
endfunction()

# The sources and headers of a library of ours.
function(_project_library_files target out)
  get_target_property(folder ${target} PROJECT_FOLDER)
  if(NOT folder)
    get_target_property(folder ${target} SOURCE_DIR)
  endif()
  file(GLOB_RECURSE files ${folder}/src/*.cpp ${folder}/src/*.h ${folder}/include/*.h)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# The lines of <files> that include a header from a folder ("x/y.h"), each
# as "<file>: <line>". Each file is read once here, and the check filters
# these lines for every target it asks about: reading the files again for
# each of them took most of the configure step.
function(_project_folder_includes files out)
  set(found "")
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^<>\"/]+/")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      list(APPEND found "${file}: ${line}")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The entries of <includes> (from _project_folder_includes) that include a
# header under one of <prefixes>.
function(_project_includes_of includes prefixes out)
  set(found "")
  if(prefixes)
    list(JOIN prefixes "|" alternatives)
    set(found "${includes}")
    list(FILTER found INCLUDE REGEX ": #[ \t]*include[ \t]*[<\"](${alternatives})/")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(project_check_layers)
  set(faults "")
  get_property(tiers GLOBAL PROPERTY PROJECT_TIERS)
  foreach(tier IN LISTS tiers)
    get_property(libraries GLOBAL PROPERTY PROJECT_TIER_${tier}_LIBRARIES)
    get_property(rules GLOBAL PROPERTY PROJECT_TIER_${tier}_MUST_NOT_REACH)
    set(forbidden "")
    foreach(rule IN LISTS rules)
      if(rule MATCHES "^tier:(.*)$")
        get_property(members GLOBAL PROPERTY PROJECT_TIER_${CMAKE_MATCH_1}_LIBRARIES)
        list(APPEND forbidden ${members})
      else()
        list(APPEND forbidden ${rule})
      endif()
    endforeach()
    set(existing "")
    foreach(f IN LISTS forbidden)
      if(TARGET ${f})
        list(APPEND existing ${f})
      endif()
    endforeach()
    if(NOT existing)
      continue()
    endif()
    foreach(library IN LISTS libraries)
      if(NOT TARGET ${library})
        continue()
      endif()
      _project_reach(${library} reached)
      _project_library_files(${library} files)
      _project_folder_includes("${files}" includes)
      foreach(f IN LISTS existing)
        if(f IN_LIST reached)
          string(MAKE_C_IDENTIFIER "${f}" id)
          list(APPEND faults "${library} (tier ${tier}) must not reach ${f}: ${_project_path_${id}}")
        endif()
        _project_header_prefixes(${f} prefixes)
        _project_includes_of("${includes}" "${prefixes}" lines)
        foreach(line IN LISTS lines)
          list(APPEND faults "${library} (tier ${tier}) must not include headers of ${f}: ${line}")
        endforeach()
      endforeach()
    endforeach()
  endforeach()

  # Public dependencies that no public header needs.
  get_property(ours GLOBAL PROPERTY PROJECT_LIBRARIES)
  foreach(library IN LISTS ours)
    get_target_property(deps ${library} PROJECT_PUBLIC_DEPS)
    if(NOT deps)
      continue()
    endif()
    get_target_property(folder ${library} PROJECT_FOLDER)
    file(GLOB_RECURSE headers ${folder}/include/*.h)
    _project_folder_includes("${headers}" includes)
    foreach(dep IN LISTS deps)
      if(NOT dep IN_LIST ours)
        continue()  # outside libraries (SQLite, threads) are not checked
      endif()
      _project_header_prefixes(${dep} prefixes)
      _project_includes_of("${includes}" "${prefixes}" lines)
      if(prefixes AND NOT lines)
        list(APPEND faults "${library} lists ${dep} in DEPS, but no header in ${folder}/include includes one of ${dep}: move it to PRIVATE_DEPS")
      endif()
    endforeach()
  endforeach()

  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Layering faults (tiers: cmake/Tiers.cmake; helpers: cmake/ProjectTargets.cmake):\n  ${text}\n")
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} ID project_check_layers CALL project_check_layers)
