# Copies for the tier check (TierCheck.cmake): a file that a library reads
# (its own, nobody's, or another library's) but that holds what a file of a
# library its row forbids holds, whole, with a few lines changed or among
# lines of its own (TierCopies.awk), is a copy of that library's code, and
# so are files of a library's own that hold most of one between them, each
# mostly a part of it (split over several), and a file that is mostly a
# part of one; the fault is the copier's: the library whose file it is, or
# the library reading it where the file is its own or nobody's (a header
# copied into its folder when configuring, say). Where both files are
# sources of the tree's libraries, code goes up the table, not down: the
# file of the library in the lower row (cmake/Tiers.cmake lists the rows
# from the lowest up) is the original, whichever holds more, so that an
# identical copy or a part is blamed on the library that made it, never on
# the one it was taken from. Needs "tier_folders_<library>",
# "rank_<library>", tier_owners() and tier_real_path().

set(tier_copies_filter ${CMAKE_CURRENT_LIST_DIR}/TierCopies.awk)
set(tier_copy_originals "")
set(tier_copy_candidates "")

# The files of <library>'s own folder that hold code (sources and headers),
# once: "original_<file>", its library; a file in the folder of another
# library within it is that one's, as a file read is (tier_owners).
macro(tier_index_files library)
  if(NOT DEFINED "indexed_${library}")
    set("indexed_${library}" ON)
    list(GET tier_folders_${library} 0 folder)
    # (A library made in the top folder owns no files of its own to copy.)
    cmake_path(COMPARE "${folder}" NOT_EQUAL "${tier_source_dir}" own)
    if(own AND IS_DIRECTORY "${folder}")
      file(REAL_PATH "${folder}" folder)
      file(GLOB_RECURSE files LIST_DIRECTORIES false "${folder}/*")
      list(FILTER files INCLUDE REGEX "\\.(h|hh|hpp|hxx|inc|inl|ipp|tcc|c|cc|cpp|cxx)$")
      # (Most folders hold no other library's: their files are all theirs.)
      set(nested "")
      foreach(other IN LISTS tier_libraries)
        list(GET tier_folders_${other} 0 within)
        string(FIND "${within}" "${folder}/" at)
        if(at EQUAL 0)
          list(APPEND nested "${other}")
        endif()
      endforeach()
      foreach(file IN LISTS files)
        set(theirs ON)
        if(nested)
          tier_owners("${file}")
          if(NOT "${library}" IN_LIST "owners_${file}")
            set(theirs OFF)
          endif()
        endif()
        if(theirs AND NOT DEFINED "original_${file}")
          set("original_${file}" ${library})
          list(APPEND tier_copy_originals "${file}")
        endif()
      endforeach()
    endif()
  endif()
endmacro()

# <file> (a real path) is read by a library: it is compared with the
# originals.
macro(tier_copy_candidate file)
  if(NOT DEFINED "candidate_${file}")
    set("candidate_${file}" ON)
    list(APPEND tier_copy_candidates "${file}")
  endif()
endmacro()

# Compares every file read with the originals, once: "copies_<file>",
# "<original>|<lines changed>" of each original it is a copy of, or
# "<original>|held <lines shared> <lines of the original>" of each it holds
# most of among lines of its own; "parts_<file>", "<original>|<lines
# shared>|<lines of the original>" of each whose part it mostly is.
macro(tier_find_copies)
  if(tier_copy_originals AND tier_copy_candidates)
    execute_process(COMMAND awk -f ${tier_copies_filter} role=O ${tier_copy_originals} role=C ${tier_copy_candidates}
                    OUTPUT_VARIABLE tier_copies_lines ERROR_VARIABLE error RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "TierCheck: comparing the files read with the libraries' files failed: ${error}")
    endif()
    string(REGEX MATCHALL "[^\n]+" tier_copies_lines "${tier_copies_lines}")
    foreach(line IN LISTS tier_copies_lines)
      if(line MATCHES "^M ([^ ]+) ([^ ]+) ([0-9]+)$")
        list(APPEND "copies_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}|${CMAKE_MATCH_3}")
      elseif(line MATCHES "^H ([^ ]+) ([^ ]+) ([0-9]+ [0-9]+)$")
        list(APPEND "copies_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}|held ${CMAKE_MATCH_3}")
      elseif(line MATCHES "^P ([^ ]+) ([^ ]+) ([0-9]+) ([0-9]+)$")
        list(APPEND "parts_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}|${CMAKE_MATCH_3}|${CMAKE_MATCH_4}")
      endif()
    endforeach()
  endif()
endmacro()

# The rank of the row whose library copied the file <real> if it holds code
# of another library (into <out>): the rank of the library whose source it
# is (<library>, which reads it, where it is one of its own, or else the
# first of its <owners>), "" where it is no source of the tree's libraries
# (nobody's, or made in the build folder), which is the copy whatever it
# holds.
function(tier_copier_rank library owners real out)
  set(rank "")
  if(owners)
    if(NOT library IN_LIST owners)
      list(GET owners 0 library)
    endif()
    string(FIND "${real}" "${build_dir}/" in_build)
    if(NOT in_build EQUAL 0 AND DEFINED "rank_${library}")
      set(rank "${rank_${library}}")
    endif()
  endif()
  set(${out} "${rank}" PARENT_SCOPE)
endfunction()

# The original of a library of <libraries> that the file <real> is a copy
# of, as "<library>|<original>|<how>" (how: "is a copy of <original>", with
# the lines changed, or "holds a copy of <original>" among lines of its
# own); "" for none. <rank>: that of the row of the library whose source
# <real> is (tier_copier_rank), where an original of a higher row is the
# copy of it, not its original.
function(tier_copy_of real libraries rank out)
  set(found "")
  foreach(entry IN LISTS "copies_${real}")
    string(REGEX REPLACE "\\|[^|]*$" "" original "${entry}")
    string(REGEX REPLACE "^.*\\|" "" changed "${entry}")
    set(library "${original_${original}}")
    if(NOT rank STREQUAL "" AND NOT rank_${library} LESS rank)
      continue()
    endif()
    if(library IN_LIST libraries)
      set(how "is a copy of ${original}")
      if(changed MATCHES "^held ([0-9]+) ([0-9]+)$")
        set(how "holds a copy of ${original} (${CMAKE_MATCH_1} of its ${CMAKE_MATCH_2} lines) among lines of its own")
      elseif(changed EQUAL 1)
        string(APPEND how " with a line changed")
      elseif(changed GREATER 1)
        string(APPEND how " with ${changed} lines changed")
      endif()
      set(found "${library}|${original}|${how}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The originals of <libraries> that files of <library> hold a copy of
# between them, each mostly a part of it ("parts_<file>" of <files>), or
# that a file holds a part of, as "<library>|<original>|<how>" in <out>
# ("copier_rank_<file>": as tier_copy_of's <rank>).
function(tier_split_copies files libraries out)
  set(found "")
  set(originals "")
  foreach(file IN LISTS files)
    foreach(entry IN LISTS "parts_${file}")
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 original)
      list(GET entry 1 shared)
      list(GET entry 2 lines)
      set(library "${original_${original}}")
      set(rank "${copier_rank_${file}}")
      if(NOT rank STREQUAL "" AND NOT rank_${library} LESS rank)
        continue()
      endif()
      if(library IN_LIST libraries)
        if(NOT original IN_LIST originals)
          list(APPEND originals "${original}")
          set("held_${original}" 0)
          set("holders_${original}" "")
        endif()
        math(EXPR "held_${original}" "${held_${original}} + ${shared}")
        list(APPEND "holders_${original}" "${file}")
        set("shared_${original}_${file}" ${shared})
        set("lines_${original}" ${lines})
      endif()
    endforeach()
  endforeach()
  # (Most of the original, as for a copy of it: TierCopies.awk's "share".)
  foreach(original IN LISTS originals)
    list(LENGTH "holders_${original}" count)
    math(EXPR most "${held_${original}} * 5 - ${lines_${original}} * 4")
    # (In the order of their names: the order they were read in is the order
    # their compiles ended, which differs from one build to the next.)
    list(SORT "holders_${original}")
    if(count GREATER 1 AND most GREATER_EQUAL 0)
      list(JOIN "holders_${original}" " and " holders)
      list(APPEND found "${original_${original}}|${original}|${holders} hold a copy of ${original} between them")
    else()
      foreach(file IN LISTS "holders_${original}")
        list(APPEND found "${original_${original}}|${original}|${file} is a copy of a part of ${original} (${shared_${original}_${file}} of its ${lines_${original}} lines)")
      endforeach()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
