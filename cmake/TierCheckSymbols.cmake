# What each library's objects use, for the tier check (TierCheck.cmake): a
# library reaches the library of ours whose objects define a function or a
# variable its own objects use, however it came by the declaration (a header
# of its own, a declaration written out) and whoever links the two (the
# program, a test), and however it refers to it (a weak reference that it
# tests before calling counts as a use). A library whose objects call dlopen
# loads modules, and one that calls dlsym finds code by its name in whatever
# the process holds: only a row that names what it loads (LOADS) may. Reads "objects_<library>" of the
# libraries in <nodes> and tier_readelf.

# The symbols of every object of <nodes>, read once: "defined_<symbol>",
# the library whose objects define it strongly (code, data: not the weak
# copies of inline functions and templates that every user of a header
# has), and "used_<library>", what each library's objects use undefined.
macro(tier_read_symbols nodes)
  set(objects "")
  foreach(library IN LISTS ${nodes})
    foreach(object IN LISTS "objects_${library}")
      # (An object compiled only to be checked is empty.)
      file(SIZE "${object}" size)
      if(size GREATER 0)
        list(APPEND objects "${object}")
        set("object_of_${object}" ${library})
      endif()
    endforeach()
  endforeach()
  if(objects)
    execute_process(COMMAND ${tier_readelf} -W -s ${objects} COMMAND grep -E "^File: | GLOBAL | WEAK +[A-Z]+ +UND "
                    WORKING_DIRECTORY ${build_dir} OUTPUT_VARIABLE text ERROR_VARIABLE error RESULTS_VARIABLE results)
    list(GET results 0 failed)
    if(failed)
      message(FATAL_ERROR "TierCheck: ${tier_readelf} failed on the libraries' objects: ${error}")
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${text}")
    list(GET objects 0 object)
    set(library "${object_of_${object}}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^File: (.+)$")
        set(library "${object_of_${CMAKE_MATCH_1}}")
      elseif(line MATCHES " (GLOBAL|WEAK) +[A-Z]+ +([A-Z]+|[0-9]+) +([A-Za-z0-9_.]+)$")
        if(CMAKE_MATCH_2 STREQUAL "UND")
          list(APPEND "used_${library}" "${CMAKE_MATCH_3}")
        elseif(CMAKE_MATCH_1 STREQUAL "GLOBAL" AND NOT DEFINED "defined_${CMAKE_MATCH_3}")
          set("defined_${CMAKE_MATCH_3}" "${library}")
        endif()
      endif()
    endforeach()
  endif()
endmacro()

# <symbol> as the source names it.
function(tier_demangled symbol out)
  get_filename_component(tools "${tier_readelf}" DIRECTORY)
  find_program(cxxfilt NAMES c++filt HINTS "${tools}")
  set(name "${symbol}")
  if(cxxfilt)
    execute_process(COMMAND ${cxxfilt} "${symbol}" OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The faults of <library> (tier <tier>, taking in the objects of <units>):
# a use of a symbol that a library its row forbids defines, one line for
# each such library; a call of dlopen or dlsym where its row names nothing it
# loads.
function(tier_symbol_faults library tier units out)
  set(faults "")
  set(used "")
  foreach(unit IN LISTS units)
    list(APPEND used ${used_${unit}})
  endforeach()
  set(seen "")
  foreach(symbol IN LISTS used)
    if(DEFINED "defined_${symbol}")
      set(owner "${defined_${symbol}}")
      if(owner IN_LIST tier_forbidden_${tier} AND NOT owner IN_LIST seen)
        list(APPEND seen ${owner})
        tier_demangled("${symbol}" name)
        list(APPEND faults "${library} (tier ${tier}) must not reach ${owner}: ${library} -> ${owner} (its objects use ${name}, which ${owner} defines)")
      endif()
    endif()
  endforeach()
  if(NOT tier_loads_${tier})
    foreach(loader dlopen dlmopen dlsym dlvsym)
      if(loader IN_LIST used)
        list(APPEND faults "${library} (tier ${tier}) loads modules at run time (its objects call ${loader}), which its row does not name (LOADS in cmake/Tiers.cmake)")
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()
