# Names created late-bound, for the tier check (TierCheck.cmake): a library
# reaches the library that registers a programmatic identifier it names (a
# literal of a dotted name: "VB.Screen", or a constant that holds one,
# wherever the constant is written: a header of its own or of a library it
# builds on, host::RunnerProgId), as the registry hands it that library's
# object, unless its row names the identifier (CREATES in cmake/Tiers.cmake);
# where the library registers the name too, the registry hands out
# whichever registered last. What a library names and registers is read
# from its own files: its sources and every file of its own (or of
# nobody's) that its compiles read, its headers among them, with comments
# left out (TierNames.awk); the constants it names are read from every file
# it reads. A registration is add("<identifier>", ...),
# addClass<...>("<identifier>", {"<alias>", ...}), addGlobal(...), one of
# those by a constant of the identifier (add(Viewer::ProgId, ...) where a
# file holds ProgId = "<identifier>", kId("<identifier>"),
# kId{"<identifier>"} or kId = std::string("<identifier>")), or a call of a
# macro that passes what it is given on to one of them. Literals are read
# as the compiler joins them ("A." "B", a macro of a literal beside one, a
# raw literal). Those of code only tests build on (a row that
# forbids nothing) are stand-ins and count for nobody, as their files are
# not read. A name is one step: what the object it creates reaches is
# checked in that library's own row, as nothing is linked (unless that row
# leaves out what the creator's forbids: then the check follows the reach,
# TierCheck.cmake). Needs "tier_of_<library>", "tier_forbidden_<tier>",
# "tier_gaps_<tier>", "tier_creates_<tier>", "reached_<library>" (what its
# links reach) and "realreads_<library>" (the real paths of what it reads).

set(tier_names_filter ${CMAKE_CURRENT_LIST_DIR}/TierNames.awk)
set(tier_names_files "")
set(tier_names_read "")

# <file> (a real path) is one of <library>'s own.
macro(tier_names_file file library)
  if(NOT DEFINED "names_of_${file}")
    list(APPEND tier_names_files "${file}")
  endif()
  list(APPEND "names_of_${file}" ${library})
endmacro()

# Reads what the libraries' own files register and name, and the constants
# of names in every file they read (<read>: real paths): "registered_<name>"
# (lower case), the libraries registering it; "creates_<library>", the names
# it writes, "created_<library>_<name>" how, where a constant holds it.
macro(tier_read_names read)
  set(tier_names_lines "")
  if(tier_names_files)
    list(REMOVE_DUPLICATES tier_names_files)
    set(tier_names_read ${${read}})
    list(REMOVE_DUPLICATES tier_names_read)
    list(REMOVE_ITEM tier_names_read ${tier_names_files})
    execute_process(COMMAND awk -f ${tier_names_filter} pass=1 ${tier_names_files} ${tier_names_read}
                            pass=2 ${tier_names_files}
                    OUTPUT_VARIABLE tier_names_lines ERROR_VARIABLE error RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "TierCheck: reading the libraries' names failed: ${error}")
    endif()
    string(REGEX MATCHALL "[^\n]+" tier_names_lines "${tier_names_lines}")
  endif()
  # "constant_<library>_<identifier>": the names a constant of its own holds
  # (in a function too); "constant_<identifier>": "<file>|<name>" of the
  # constants outside functions; "by_constant": "<library>|<identifier>" of
  # each registration by a constant; "named_constants_<library>" the
  # constants its own files name.
  set(by_constant "")
  set(creators "")
  foreach(line IN LISTS tier_names_lines)
    if(NOT line MATCHES "^([RIKNLU]) ([^ ]+) ([^ ]+)( ([^ ]+))?$")
      continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(file "${CMAKE_MATCH_2}")
    set(word "${CMAKE_MATCH_3}")
    set(name "${CMAKE_MATCH_5}")
    if(kind STREQUAL "K")
      list(APPEND "constant_${word}" "${file}|${name}")
    endif()
    foreach(library IN LISTS "names_of_${file}")
      if(kind STREQUAL "R")
        string(TOLOWER "${word}" key)
        list(APPEND "registered_${key}" ${library})
      elseif(kind STREQUAL "I")
        list(APPEND by_constant "${library}|${word}")
      elseif(kind STREQUAL "K" OR kind STREQUAL "L")
        list(APPEND "constant_${library}_${word}" "${name}")
      elseif(kind STREQUAL "U")
        list(APPEND "named_constants_${library}" "${word}")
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
    tier_constant_names(${library} ${identifier} names)
    foreach(name IN LISTS names)
      string(TOLOWER "${name}" key)
      list(APPEND "registered_${key}" ${library})
    endforeach()
  endforeach()
  # A constant of another library's file that a library names creates the
  # name it holds, where the library reads that file.
  foreach(library IN LISTS tier_names_libraries)
    if(NOT DEFINED "named_constants_${library}")
      continue()
    endif()
    list(REMOVE_DUPLICATES "named_constants_${library}")
    foreach(identifier IN LISTS "named_constants_${library}")
      if(DEFINED "constant_${library}_${identifier}")
        continue()  # its own: what it holds is written in its own files
      endif()
      foreach(entry IN LISTS "constant_${identifier}")
        string(REGEX REPLACE "\\|[^|]*$" "" file "${entry}")
        string(REGEX REPLACE "^.*\\|" "" name "${entry}")
        if("${file}" IN_LIST "realreads_${library}")
          if(NOT DEFINED "creates_${library}")
            list(APPEND creators ${library})
          endif()
          list(APPEND "creates_${library}" "${name}")
          string(TOLOWER "${name}" key)
          set("created_${library}_${key}" "through ${identifier} of ${file}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endmacro()

# The names the constant <identifier> holds for <library>'s registration:
# its own constant of that name, else those of the files it reads, else any.
function(tier_constant_names library identifier out)
  set(names "${constant_${library}_${identifier}}")
  if(NOT names)
    set(any "")
    foreach(entry IN LISTS "constant_${identifier}")
      string(REGEX REPLACE "\\|[^|]*$" "" file "${entry}")
      string(REGEX REPLACE "^.*\\|" "" name "${entry}")
      list(APPEND any "${name}")
      if("${file}" IN_LIST "realreads_${library}")
        list(APPEND names "${name}")
      endif()
    endforeach()
    if(NOT names)
      set(names "${any}")
    endif()
  endif()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# What <library> reaches by the names it creates, as the row <tier> judges
# it: "<registrant>|<how>" for each library the row forbids or follows a
# reach through that registers one, but those its links reach and those the
# row's CREATES names.
function(tier_name_reaches library tier out)
  set(reaches "")
  set(allowed "${tier_creates_${tier}}")
  set(names "${creates_${library}}")
  list(REMOVE_DUPLICATES names)
  set(seen "")
  foreach(name IN LISTS names)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED "registered_${key}" OR key IN_LIST allowed)
      continue()
    endif()
    foreach(registrant IN LISTS "registered_${key}")
      if((registrant IN_LIST tier_forbidden_${tier} OR registrant IN_LIST tier_gaps_${tier})
         AND NOT registrant STREQUAL library AND NOT registrant IN_LIST "reached_${library}"
         AND NOT registrant IN_LIST seen)
        list(APPEND seen ${registrant})
        set(how "creates \"${name}\" by name")
        if(DEFINED "created_${library}_${key}")
          string(APPEND how " ${created_${library}_${key}}")
        endif()
        if(library IN_LIST "registered_${key}")
          string(APPEND how ", which it registers too")
        endif()
        list(APPEND reaches "${registrant}|${how}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${reaches}" PARENT_SCOPE)
endfunction()
