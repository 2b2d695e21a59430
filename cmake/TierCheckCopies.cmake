# Copies for the tier check (TierCheck.cmake): a file that a library reads
# as its own, or as nobody's, but that holds what a file of another library
# holds (a header copied into its folder when configuring, say) is that
# library's file. Needs "tier_folders_<library>" and tier_real_path().

# Files of <library>'s own folder, by size ("sized_<bytes>": "<library>|<file>"),
# once.
macro(tier_index_files library)
  if(NOT DEFINED "indexed_${library}")
    set("indexed_${library}" ON)
    list(GET tier_folders_${library} 0 folder)
    # (A library made in the top folder owns no files of its own to copy.)
    cmake_path(COMPARE "${folder}" NOT_EQUAL "${tier_source_dir}" own)
    if(own AND IS_DIRECTORY "${folder}")
      file(GLOB_RECURSE files LIST_DIRECTORIES false "${folder}/*")
      foreach(file IN LISTS files)
        if(IS_DIRECTORY "${file}" OR NOT EXISTS "${file}")
          continue()  # a link to a folder, or to nothing
        endif()
        file(SIZE "${file}" size)
        if(size GREATER 0)
          list(APPEND "sized_${size}" "${library}|${file}")
        endif()
      endforeach()
    endif()
  endif()
endmacro()

# The file (its real path <real>) that one of <libraries> holds with the
# same content, as "<library>|<file>"; "" for none.
function(tier_copy_of real libraries out)
  set(found "")
  file(SIZE "${real}" size)
  foreach(entry IN LISTS "sized_${size}")
    string(REGEX REPLACE "\\|.*$" "" library "${entry}")
    string(REGEX REPLACE "^[^|]*\\|" "" original "${entry}")
    if(library IN_LIST libraries AND NOT original STREQUAL real)
      file(SHA256 "${real}" copy)
      file(SHA256 "${original}" held)
      if(copy STREQUAL held)
        set(found "${entry}")
        break()
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
