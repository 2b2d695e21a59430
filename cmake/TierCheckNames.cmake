# Names created late-bound, for the tier check (TierCheck.cmake): a library
# reaches the library that registers a programmatic identifier it names (a
# literal of a dotted name: "VB.Screen"), as the registry hands it that
# library's object, unless its row names the identifier (CREATES in
# cmake/Tiers.cmake); where the library registers the name too, the
# registry hands out whichever registered last. What a library names and
# registers is read from its own files: its sources and every file of its
# own (or of nobody's) that its compiles read, its headers among them, with
# comments left out (TierNames.awk). A registration is add("<identifier>",
# ...), addClass<...>("<identifier>", {"<alias>", ...}), addGlobal(...),
# or one of those by a constant of the identifier (add(Viewer::ProgId, ...)
# where a file holds ProgId = "<identifier>"); those of code only tests
# build on (a row that forbids nothing) are stand-ins and count for nobody,
# as their files are not read. A name is one step: what the object it
# creates reaches is checked in that library's own row, as nothing is
# linked. Needs "tier_of_<library>", "tier_forbidden_<tier>",
# "tier_creates_<tier>" and "reached_<library>" (what its links reach).

set(tier_names_filter ${CMAKE_CURRENT_LIST_DIR}/TierNames.awk)
set(tier_names_files "")

# <file> (a real path) is one of <library>'s own.
macro(tier_names_file file library)
  if(NOT DEFINED "names_of_${file}")
    list(APPEND tier_names_files "${file}")
  endif()
  list(APPEND "names_of_${file}" ${library})
endmacro()

# The faults of every library that names a programmatic identifier that a
# library its row forbids registers, one line for each such library.
function(tier_name_faults out)
  set(faults "")
  if(NOT tier_names_files)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(REMOVE_DUPLICATES tier_names_files)
  execute_process(COMMAND awk -f ${tier_names_filter} ${tier_names_files}
                  OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "TierCheck: reading the libraries' names failed: ${error}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  # "registered_<name>": the libraries registering it; "constant_<library>_<identifier>"
  # and "constant_<identifier>": the names of a constant (the library's own
  # first); "by_constant": "<library>|<identifier>" of each registration by
  # a constant; "creates_<library>", the names it writes.
  set(by_constant "")
  set(creators "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([RIKN]) ([^ ]+) ([^ ]+)( ([^ ]+))?$")
      continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(file "${CMAKE_MATCH_2}")
    set(word "${CMAKE_MATCH_3}")
    set(name "${CMAKE_MATCH_5}")
    string(TOLOWER "${word}" key)
    foreach(library IN LISTS "names_of_${file}")
      if(kind STREQUAL "R")
        list(APPEND "registered_${key}" ${library})
      elseif(kind STREQUAL "I")
        list(APPEND by_constant "${library}|${word}")
      elseif(kind STREQUAL "K")
        list(APPEND "constant_${library}_${word}" "${name}")
        list(APPEND "constant_${word}" "${name}")
      else()
        if(NOT DEFINED "creates_${library}")
          list(APPEND creators ${library})
        endif()
        list(APPEND "creates_${library}" "${word}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES by_constant)
  foreach(registration IN LISTS by_constant)
    string(REGEX REPLACE "\\|.*$" "" library "${registration}")
    string(REGEX REPLACE "^[^|]*\\|" "" identifier "${registration}")
    set(names "${constant_${library}_${identifier}}")
    if(NOT names)
      set(names "${constant_${identifier}}")
    endif()
    foreach(name IN LISTS names)
      string(TOLOWER "${name}" key)
      list(APPEND "registered_${key}" ${library})
    endforeach()
  endforeach()
  foreach(library IN LISTS creators)
    set(tier "${tier_of_${library}}")
    set(allowed "${tier_creates_${tier}}")
    list(REMOVE_DUPLICATES "creates_${library}")
    set(seen "")
    foreach(name IN LISTS "creates_${library}")
      string(TOLOWER "${name}" key)
      if(NOT DEFINED "registered_${key}" OR key IN_LIST allowed)
        continue()
      endif()
      foreach(registrant IN LISTS "registered_${key}")
        if(registrant IN_LIST tier_forbidden_${tier} AND NOT registrant IN_LIST "reached_${library}"
           AND NOT registrant IN_LIST seen)
          list(APPEND seen ${registrant})
          set(how "creates \"${name}\" by name")
          if(library IN_LIST "registered_${key}")
            string(APPEND how ", which it registers too")
          endif()
          list(APPEND faults "${library} (tier ${tier}) must not reach ${registrant}: ${library} -> ${registrant} (${how})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()
