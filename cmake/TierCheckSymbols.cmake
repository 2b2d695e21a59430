# What each library's objects use, for the tier check (TierCheck.cmake): a
# library reaches the library of ours whose objects define a function or a
# variable its own objects use, however it came by the declaration (a header
# of its own, a declaration written out) and whoever links the two (the
# program, a test), and however it refers to it (a weak reference that it
# tests before calling counts as a use, and so does a weak definition of its
# own that the other library's strong one replaces, the "real" one of a
# --wrap, __real_<symbol>, and a symbol that another library wraps, whose
# __wrap_<symbol> takes its calls wherever a link line of the program wraps
# it). Where several libraries define a symbol, a use may reach any of them,
# and each library of ours that defines one that a library its row forbids
# defines holds a copy of that library's code (an object or archive it takes
# in that is not compiled from its sources counts as the copy, the library
# whose compiles define it as the original). A symbol that no object defines
# strongly (an inline function, a template's instance) belongs to the
# libraries that hold its weak copies; the start and stop of a section
# (__start_<section>, __stop_<section>, made by the linker) to the libraries
# whose objects fill it; a symbol that its link line's "--defsym", a linker
# script's assignment or command naming a symbol (ENTRY, EXTERN) or an
# option naming one (-u, --init, --entry, --wrap ...) names counts as used
# by the library. A library whose objects
# call a loader of modules (tier_loaders: dlopen, Qt's QLibrary ...) loads
# modules, and one that calls dlsym finds code by its name in whatever the
# process holds, under whatever version, as one that looks a class up by its
# name in Qt's type registry (tier_creators) creates whatever registers it:
# only a row that names what it loads (LOADS) may. A library from outside
# the tree that stands in a row (OUTSIDE) defines what its file exports. Reads "objects_<library>" and "brought_<library>" (objects,
# archives and shared libraries read as its own) and "aliases_<library>" of
# the libraries in <nodes>, and tier_readelf.

# The loaders of modules and of code by its name, one row each: a symbol's
# pattern (mangled, as the objects hold it; a version after "@" goes with it).
set(tier_loaders
  "^(dlopen|dlmopen|dlsym|dlvsym)([@|]|$)"       # the C library's
  "^__libc_dl(open_mode|sym|vsym)([@|]|$)"
  "^_ZNK?8QLibrary"                              # Qt's: QLibrary's members, QPluginLoader's
  "^_ZNK?13QPluginLoader"
  "^g_module_(open|open_full|symbol)([@|]|$)"    # GLib's modules
  "^lt_dl(open|openext|openadvise|sym)([@|]|$)") # libtool's
list(JOIN tier_loaders "|" tier_loaders_pattern)
# The ways of creating a class by its name that are read as the loaders
# are: Qt's look-up of a type by its name in its registry (what
# QMetaType::fromName("...").create() and the like call), which reaches
# the class whichever library registers it, without a link or a header.
set(tier_creators
  "^_ZN9QMetaType8fromNameE"                     # QMetaType::fromName (and Qt 6's type(name), inline over it)
  "^_ZN9QMetaType4typeE")                        # Qt 5's QMetaType::type(name)
list(JOIN tier_creators "|" tier_creators_pattern)

set(tier_symbols_filter ${CMAKE_CURRENT_LIST_DIR}/TierSymbols.awk)

# The lines of TierSymbols.awk for `readelf <what>` of <files> (the
# outside libraries' among them last, <outside>), into <out>.
function(tier_read_elf what files outside out)
  list(JOIN outside " " outside)
  execute_process(COMMAND ${tier_readelf} -W ${what} ${files}
                  COMMAND awk -v "outside=${outside}" -f ${tier_symbols_filter}
                  WORKING_DIRECTORY ${build_dir} OUTPUT_VARIABLE text ERROR_VARIABLE error RESULTS_VARIABLE results)
  list(GET results 0 failed)
  list(GET results 1 failed_filter)
  if(failed OR failed_filter)
    message(FATAL_ERROR "TierCheck: ${tier_readelf} failed on the libraries' objects: ${error}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The symbols of every object of <nodes>, read once: "defined_<symbol>",
# the libraries whose compiled objects define it strongly ("doubled": the
# symbols more than one does); "copied_<symbol>", those whose objects of
# another make define it ("copies": those symbols); "weak_<symbol>", the
# libraries holding weak copies of a symbol no object defines strongly;
# "section_<name>", the libraries whose objects fill a section; "used_<library>",
# what each library's objects use undefined, and "overridden_<library>", what
# they define weakly where another object defines it strongly.
macro(tier_read_symbols nodes)
  set(objects "")
  foreach(library IN LISTS ${nodes})
    foreach(kind objects brought)
      foreach(object IN LISTS "${kind}_${library}")
        if(NOT EXISTS "${object}")
          message(FATAL_ERROR "TierCheck: ${object}, which goes into ${library}, is not built: build it first")
        endif()
        # (An object compiled only to be checked is empty.)
        file(SIZE "${object}" size)
        if(size GREATER 0 AND NOT DEFINED "object_of_${object}")
          list(APPEND objects "${object}")
          set("object_of_${object}" ${library})
          if(kind STREQUAL "brought")
            set("copy_${object}" ON)
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  # The files of the libraries from outside the tree that stand in a row:
  # what they define that the objects use.
  set(outside_files "")
  foreach(name IN LISTS outside)
    foreach(path IN LISTS tier_outside_files_${name})
      if(EXISTS "${path}" AND NOT DEFINED "object_of_${path}")
        list(APPEND outside_files "${path}")
        set("object_of_${path}" ${name})
        set("outside_${path}" ON)
      endif()
    endforeach()
  endforeach()
  set(doubled "")
  set(copies "")
  if(objects)
    tier_read_elf(-s "${objects};${outside_files}" "${outside_files}" text)
    # The sections, only where an object uses the linker's start or stop of
    # one (reading every object's sections costs more than its symbols).
    string(REGEX MATCHALL "\nU __(start|stop)_[A-Za-z_][A-Za-z0-9_]*" marks "${text}")
    if(marks)
      tier_read_elf(-S "${objects}" "" sections)
      string(APPEND text "\n${sections}")
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${text}")
    set(library "")
    set(copy OFF)
    set(from_outside OFF)
    set(files "")
    foreach(line IN LISTS lines)
      string(SUBSTRING "${line}" 0 1 kind)
      string(SUBSTRING "${line}" 2 -1 value)
      if(kind STREQUAL "U")
        list(APPEND "used_${library}" "${value}")
      elseif(kind STREQUAL "D")
        if(from_outside)
          # (What ours define stands: an outside library only adds.)
          if(NOT DEFINED "defined_${value}")
            set("defined_${value}" "${library}")
          endif()
        elseif(copy)
          if(NOT DEFINED "copied_${value}")
            list(APPEND copies "${value}")
          endif()
          list(APPEND "copied_${value}" "${library}")
        elseif(NOT DEFINED "defined_${value}")
          set("defined_${value}" "${library}")
        elseif(NOT library IN_LIST "defined_${value}")
          list(APPEND "defined_${value}" "${library}")
          list(APPEND doubled "${value}")
        endif()
      elseif(kind STREQUAL "S")
        list(APPEND "section_${value}" "${library}")
      elseif(kind STREQUAL "F")
        # An archive's member belongs to whoever brought the archive.
        if(NOT DEFINED "object_of_${value}" AND value MATCHES "^(.+)\\([^()]+\\)$")
          set(value "${CMAKE_MATCH_1}")
        endif()
        set(library "${object_of_${value}}")
        set(copy "${copy_${value}}")
        set(from_outside "${outside_${value}}")
        list(APPEND files "${library}")
      elseif(kind STREQUAL "W" OR kind STREQUAL "O")
        string(REPLACE " " ";" value "${value}")
        list(POP_FRONT value symbol)
        foreach(number IN LISTS value)
          math(EXPR number "${number} - 1")
          list(GET files ${number} holder)
          if(kind STREQUAL "W")
            list(APPEND "weak_${symbol}" "${holder}")
          else()
            list(APPEND "overridden_${holder}" "${symbol}")
          endif()
        endforeach()
        if(kind STREQUAL "W")
          list(REMOVE_DUPLICATES "weak_${symbol}")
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

# The library that <tier> forbids and that <library>'s use of <symbol>
# reaches ("" for none), or else the library it reaches through which the
# check follows a reach for <tier> (tier_gaps_<tier>, into <gap_out>), and
# how it holds it ("which ui defines").
function(tier_symbol_owner symbol library tier owner_out gap_out how_out)
  set(owner "")
  set(gap "")
  set(how "")
  # (A versioned name is the symbol of that name, in that version; the
  # "real" one of a --wrap is the symbol wrapped.)
  string(REGEX REPLACE "@.*$" "" base "${symbol}")
  string(REGEX REPLACE "^__real_" "" base "${base}")
  set(holders "")
  # A wrapper of the symbol takes its calls where any link line of the
  # program wraps it: whoever defines one is reached before the symbol.
  if(DEFINED "defined___wrap_${base}")
    set(holders "${defined___wrap_${base}}")
    set(how "which %s takes the place of, by its __wrap_${base}")
    list(REMOVE_ITEM holders ${library})
    set(forbidden "")
    foreach(holder IN LISTS holders)
      if(holder IN_LIST tier_forbidden_${tier})
        list(APPEND forbidden "${holder}")
      elseif(NOT gap AND holder IN_LIST tier_gaps_${tier})
        set(gap "${holder}")
      endif()
    endforeach()
    if(forbidden)
      list(GET forbidden 0 owner)
      set(gap "")
    endif()
    if(owner OR gap)
      string(REPLACE "%s" "${owner}${gap}" how "${how}")
      set(${owner_out} "${owner}" PARENT_SCOPE)
      set(${gap_out} "${gap}" PARENT_SCOPE)
      set(${how_out} "${how}" PARENT_SCOPE)
      return()
    endif()
    set(holders "")
    set(how "")
  endif()
  foreach(name IN ITEMS "${symbol}" "${base}" "${base}@@")
    foreach(kind defined copied)
      if(DEFINED "${kind}_${name}")
        set(holders "${${kind}_${name}}")
        set(how "which %s defines")
        break()
      endif()
    endforeach()
    if(how)
      break()
    endif()
  endforeach()
  set(strong "${how}")
  if(NOT how)
    foreach(name IN ITEMS "${symbol}" "${base}")
      if(DEFINED "weak_${name}")
        set(holders "${weak_${name}}")
        set(how "which only weak copies in %s's objects define")
        break()
      endif()
    endforeach()
  endif()
  if(NOT how AND base MATCHES "^__(start|stop)_([A-Za-z_][A-Za-z0-9_]*)$")
    set(section "${CMAKE_MATCH_2}")
    if(DEFINED "section_${section}")
      set(holders "${section_${section}}")
      set(how "the linker's mark of section ${section}, which %s's objects fill")
    endif()
  endif()
  # Held by the library itself, it is its own. A strong definition of a
  # library its row forbids may be the one a program takes, whoever else
  # defines the symbol; weak copies and sections belong to a library its row
  # may reach where one holds them, else to the first forbidden holder.
  # Where none is forbidden, a holder the check follows a reach through is.
  if(holders AND NOT library IN_LIST holders)
    set(allowed "")
    set(forbidden "")
    foreach(holder IN LISTS holders)
      if(holder IN_LIST tier_forbidden_${tier})
        list(APPEND forbidden "${holder}")
      elseif(DEFINED "tier_of_${holder}")
        list(APPEND allowed "${holder}")
        if(NOT gap AND holder IN_LIST tier_gaps_${tier})
          set(gap "${holder}")
        endif()
      endif()
    endforeach()
    if(forbidden AND (strong OR NOT allowed))
      list(GET forbidden 0 owner)
      set(gap "")
    endif()
  endif()
  string(REPLACE "%s" "${owner}${gap}" how "${how}")
  set(${owner_out} "${owner}" PARENT_SCOPE)
  set(${gap_out} "${gap}" PARENT_SCOPE)
  set(${how_out} "${how}" PARENT_SCOPE)
endfunction()

# What <library> (taking in the objects of <units>) reaches by its symbols,
# as the row <tier> judges it: "<library>|<how>" for each library the row
# forbids or follows a reach through (tier_gaps_<tier>) that a use of a
# symbol reaches, or whose symbol it defines too; ":loads|<how>" where its
# objects load modules and the row names none it loads, ":creates|<how>"
# where they create a class by its name through Qt's registry.
function(tier_symbol_reaches library tier units out)
  set(reaches "")
  set(used "")
  set(aliases "")
  set(overridden "")
  foreach(unit IN LISTS units)
    list(APPEND used ${used_${unit}})
    list(APPEND aliases ${aliases_${unit}})
    list(APPEND overridden ${overridden_${unit}})
  endforeach()
  list(REMOVE_DUPLICATES used)
  # (A weak definition that a strong one replaces is a use of that one.)
  list(TRANSFORM overridden APPEND "|")
  set(seen "")
  foreach(symbol IN LISTS used aliases overridden)
    string(FIND "${symbol}" "|" bar)
    if(bar EQUAL -1)
      set(name "${symbol}")
      # (Most uses are of the system's libraries, or of a library the row
      # allows: settled here, without a call.)
      if(DEFINED "defined___wrap_${name}")
      elseif(DEFINED "defined_${name}" AND NOT DEFINED "copied_${name}")
        if(NOT "${defined_${name}}" MATCHES ";" AND NOT "${defined_${name}}" IN_LIST tier_forbidden_${tier}
           AND NOT "${defined_${name}}" IN_LIST tier_gaps_${tier})
          continue()
        endif()
      elseif(NOT DEFINED "defined_${name}" AND NOT DEFINED "weak_${name}" AND NOT DEFINED "copied_${name}"
             AND NOT name MATCHES "^__st|^__real_|@")
        continue()
      endif()
    else()
      string(SUBSTRING "${symbol}" 0 ${bar} name)
    endif()
    tier_symbol_owner("${name}" ${library} ${tier} owner gap how)
    set(target "${owner}${gap}")
    if(target AND NOT target IN_LIST seen)
      list(APPEND seen ${target})
      tier_demangled("${name}" shown)
      if(symbol MATCHES "\\|$")
        set(use "its objects define ${shown} weakly, ${how} strongly")
      elseif(symbol MATCHES "\\|(.*)$")
        set(use "its link line's ${CMAKE_MATCH_1} uses ${shown}, ${how}")
      else()
        set(use "its objects use ${shown}, ${how}")
      endif()
      list(APPEND reaches "${target}|${use}")
    endif()
  endforeach()
  # A symbol it defines that a library its row forbids defines too: whoever
  # calls it may get either, and its own is a copy of that library's code.
  # (A copy that its compiles did not make is the copy, never the original.)
  foreach(name IN LISTS doubled copies)
    set(own "${defined_${name}}")
    set(others "${defined_${name}}")
    if(NOT name IN_LIST doubled)
      set(own "")
    endif()
    list(APPEND own ${copied_${name}})
    if(NOT library IN_LIST own)
      continue()
    endif()
    foreach(other IN LISTS others)
      if(other IN_LIST tier_forbidden_${tier} AND NOT other IN_LIST seen)
        list(APPEND seen ${other})
        tier_demangled("${name}" shown)
        list(APPEND reaches "${other}|its objects define ${shown} too, which ${other} defines")
      endif()
    endforeach()
  endforeach()
  if(NOT tier_loads_${tier})
    foreach(kind loads creates)
      set(loaders ${used} ${aliases})
      if(kind STREQUAL "loads")
        list(FILTER loaders INCLUDE REGEX "${tier_loaders_pattern}")
      else()
        list(FILTER loaders INCLUDE REGEX "${tier_creators_pattern}")
      endif()
      if(loaders)
        list(GET loaders 0 loader)
        string(REGEX REPLACE "\\|.*$" "" name "${loader}")
        string(REGEX REPLACE "@.*$" "" plain "${name}")
        tier_demangled("${plain}" shown)
        string(REPLACE "${plain}" "${shown}" shown "${name}")
        set(way "its objects call ${shown}")
        if(loader MATCHES "\\|(.*)$")
          set(way "its link line's ${CMAKE_MATCH_1} uses ${shown}")
        endif()
        list(APPEND reaches ":${kind}|${way}")
      endif()
    endforeach()
  endif()
  set(${out} "${reaches}" PARENT_SCOPE)
endfunction()
