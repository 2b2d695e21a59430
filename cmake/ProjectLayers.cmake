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
# reaches a window if the host links one, even privately.) The headers of a
# target are the files under its include folders, private ones included.
# After the last CMakeLists.txt is read the check stops the configuration
# with one line per fault when
#   - a library reaches a target that its tier's row forbids (the line shows
#     the path, e.g. "QelX -> host -> ui"),
#   - a library, or a target it reaches, links in a way the check cannot
#     follow: through a generator expression other than a static library's
#     own "$<LINK_ONLY:x>" (what "$<$<BOOL:1>:ui>" links is known only when
#     the build is generated), or one of our libraries by its file ("-lui",
#     ".../libui.a") instead of its name,
#   - a source or header of such a library includes a header of a forbidden
#     target, by the folder it is included by (`#include "ui/Dialogs.h"`),
#     or by a relative or absolute path (`#include "../../ui/include/ui/Dialogs.h"`),
#     whatever include path would make it work,
#   - such a library, or a target it reaches, has an include folder that
#     lies in a forbidden target's include folders or holds one of them
#     (`#include "Dialogs.h"` through ui/include/ui), or one written as a
#     generator expression,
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

# The links of a target that the check follows, public and private
# ("$<LINK_ONLY:x>" is a private link of a static library), and in
# <refused> those it cannot follow: other generator expressions, and links
# to a library of ours by its file. Outside libraries (SQLite, threads, and
# the "::@" marks of a link made in another folder) are not followed.
function(_project_links target out refused)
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
  set(unreadable "")
  foreach(dep IN LISTS links)
    if(dep MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(dep "${CMAKE_MATCH_1}")
    endif()
    if(dep MATCHES "\\$<")
      list(APPEND unreadable "${dep}")
      continue()
    endif()
    if(dep MATCHES "::" OR dep IN_LIST result)
      continue()
    endif()
    if(TARGET ${dep})
      list(APPEND result ${dep})
      continue()
    endif()
    # "-lui", "libui.a", ".../libui.so.1": a library of ours by its file.
    get_filename_component(stem "${dep}" NAME)
    string(REGEX REPLACE "^-l" "" stem "${stem}")
    string(REGEX REPLACE "^lib(.+)\\.(a|so)(\\..*)?$" "\\1" stem "${stem}")
    if(TARGET "${stem}" AND NOT stem MATCHES "::")
      list(APPEND unreadable "${dep}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
  set(${refused} "${unreadable}" PARENT_SCOPE)
endfunction()

# The targets of ours that <target> reaches, and for each the shortest path
# to it in the variable _project_path_<id> (id: the name as a C identifier).
# <refused>: the links on the way that the check cannot follow, each as
# "<target> links <link>".
function(_project_reach target out refused)
  set(reached "")
  set(unreadable "")
  set(queue ${target})
  string(MAKE_C_IDENTIFIER "${target}" tid)
  set(_project_path_${tid} "${target}")
  while(queue)
    list(POP_FRONT queue current)
    string(MAKE_C_IDENTIFIER "${current}" cid)
    _project_links(${current} next skipped)
    foreach(link IN LISTS skipped)
      list(APPEND unreadable "${current} links ${link}")
    endforeach()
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
  set(${refused} "${unreadable}" PARENT_SCOPE)
endfunction()

# The include folders of <target> in <properties> (INCLUDE_DIRECTORIES,
# INTERFACE_INCLUDE_DIRECTORIES) that lie outside its own folder, each
# normalised and ending in "/"; in <refused> those written as generator
# expressions.
function(_project_include_folders target properties out refused)
  _project_header_folder(${target} own)
  set(folders "")
  set(unreadable "")
  foreach(property IN LISTS properties)
    get_target_property(dirs ${target} ${property})
    if(NOT dirs)
      continue()
    endif()
    foreach(dir IN LISTS dirs)
      if(dir MATCHES "\\$<")
        list(APPEND unreadable "${dir}")
        continue()
      endif()
      cmake_path(SET dir NORMALIZE "${dir}/")
      string(FIND "${dir}" "${own}" at)
      if(NOT at EQUAL 0)
        list(APPEND folders "${dir}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} "${folders}" PARENT_SCOPE)
  set(${refused} "${unreadable}" PARENT_SCOPE)
endfunction()

# The folder that holds the headers of <target>: the library's own folder
# (its include/ and src/), ending in "/".
function(_project_header_folder target out)
  get_target_property(folder ${target} PROJECT_FOLDER)
  if(NOT folder)
    get_target_property(folder ${target} SOURCE_DIR)
  endif()
  cmake_path(SET folder NORMALIZE "${folder}/")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The sources and headers of a library of ours: those in its folder and
# any source it is given from elsewhere; in <refused> sources written as
# generator expressions ("$<TARGET_OBJECTS:ui>" compiles another library's
# code in without a link).
function(_project_library_files target out refused)
  _project_header_folder(${target} folder)
  file(GLOB_RECURSE files ${folder}src/*.cpp ${folder}src/*.h ${folder}include/*.h)
  set(unreadable "")
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  if(sources)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        list(APPEND unreadable "${source}")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE)
      if(EXISTS "${source}" AND NOT source IN_LIST files)
        list(APPEND files "${source}")
      endif()
    endforeach()
  endif()
  set(${out} "${files}" PARENT_SCOPE)
  set(${refused} "${unreadable}" PARENT_SCOPE)
endfunction()

# The lines of <files> that include a header by a path ("x/y.h",
# "../y.h", "/x/y.h"), each as "<file>: <line>". Each file is read once
# here, and the check filters these lines for every target it asks about:
# reading the files again for each of them took most of the configure step.
function(_project_include_lines files out)
  set(found "")
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](/|[^<>\"/]+/)")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      list(APPEND found "${file}: ${line}")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The entries of <includes> (from _project_include_lines) that name their
# header by a path that climbs ("../") or by an absolute one, each as
# "<header>|<entry>", the header found from the including file's folder or
# from one of <search> (its include folders, each ending in "/").
function(_project_path_includes includes search out)
  set(found "")
  set(candidates "${includes}")
  list(FILTER candidates INCLUDE REGEX ": #[ \t]*include[ \t]*[<\"](/|[^<>\"]*\\.\\./)")
  foreach(entry IN LISTS candidates)
    if(NOT entry MATCHES "^(.*): #[ \t]*include[ \t]*[<\"]([^<>\"]+)[>\"]")
      continue()
    endif()
    set(path "${CMAKE_MATCH_2}")
    get_filename_component(own "${CMAKE_MATCH_1}" DIRECTORY)
    foreach(base IN ITEMS "${own}/" LISTS search)
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE header)
      if(EXISTS "${header}")
        list(APPEND found "${header}|${entry}")
        break()  # the first found, as the compiler takes it
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The entries of <includes> (from _project_include_lines) that include a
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
  set(unfollowed "")  # links the check cannot follow, once each however many libraries reach them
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
    foreach(f IN LISTS existing)
      string(MAKE_C_IDENTIFIER "${f}" id)
      _project_header_folder(${f} _project_folder_${id})
    endforeach()
    foreach(library IN LISTS libraries)
      if(NOT TARGET ${library})
        continue()
      endif()
      _project_reach(${library} reached refused)
      list(APPEND unfollowed ${refused})
      # The include folders it is given from outside its own folder, and
      # those the targets it reaches pass on.
      _project_include_folders(${library} "INCLUDE_DIRECTORIES;INTERFACE_INCLUDE_DIRECTORIES" search refused)
      set(seen "")
      foreach(dir IN LISTS search)
        list(APPEND seen "${library}|${dir}")
      endforeach()
      foreach(dir IN LISTS refused)
        list(APPEND faults "${library} (tier ${tier}) cannot be checked: its include folder ${dir} is a generator expression")
      endforeach()
      foreach(dep IN LISTS reached)
        if(NOT dep IN_LIST existing)
          _project_include_folders(${dep} INTERFACE_INCLUDE_DIRECTORIES passed refused)
          foreach(dir IN LISTS passed)
            list(APPEND seen "${dep}|${dir}")
          endforeach()
          foreach(dir IN LISTS refused)
            list(APPEND faults "${library} (tier ${tier}) cannot be checked: ${dep} passes on the include folder ${dir}, a generator expression")
          endforeach()
        endif()
      endforeach()
      _project_library_files(${library} files refused)
      foreach(source IN LISTS refused)
        list(APPEND faults "${library} (tier ${tier}) cannot be checked: its source ${source} is a generator expression")
      endforeach()
      _project_include_lines("${files}" includes)
      _project_header_folder(${library} own)
      _project_path_includes("${includes}" "${own}include/;${own}src/;${search}" climbing)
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
        # What lies in the forbidden library's folder, by a path or through
        # an include folder that lies in it or holds it.
        string(MAKE_C_IDENTIFIER "${f}" id)
        set(headers "${_project_folder_${id}}")
        foreach(found IN LISTS climbing)
          string(FIND "${found}" "${headers}" at)
          if(at EQUAL 0)
            string(FIND "${found}" "|" bar)
            math(EXPR bar "${bar} + 1")
            string(SUBSTRING "${found}" ${bar} -1 line)
            list(APPEND faults "${library} (tier ${tier}) must not include headers of ${f}: ${line}")
          endif()
        endforeach()
        foreach(entry IN LISTS seen)
          string(FIND "${entry}" "|" bar)
          string(SUBSTRING "${entry}" 0 ${bar} owner)
          math(EXPR bar "${bar} + 1")
          string(SUBSTRING "${entry}" ${bar} -1 dir)
          string(FIND "${dir}" "${headers}" dir_in)
          string(FIND "${headers}" "${dir}" holds)
          if(dir_in EQUAL 0 OR holds EQUAL 0)
            if(owner STREQUAL library)
              list(APPEND faults "${library} (tier ${tier}) must not use the include folder ${dir}: it holds headers of ${f}")
            else()
              list(APPEND faults "${library} (tier ${tier}) must not use the include folder ${dir} that ${owner} passes on: it holds headers of ${f}")
            endif()
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()

  list(REMOVE_DUPLICATES unfollowed)
  foreach(link IN LISTS unfollowed)
    list(APPEND faults "${link}, which the check cannot follow (name a library of ours, not a generator expression or a library file)")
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
    _project_include_lines("${headers}" includes)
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
