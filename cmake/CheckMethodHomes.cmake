# Fails on a method defined outside the folder of its class.
#
#   cmake -DSOURCE_DIR=<folder holding src/> -P CheckMethodHomes.cmake
#
# A source file that defines a member of a class declared in another folder
# (a member of behavior's Script defined in api/, say) makes that class's
# folder depend at link time on the folder that defines it, which is mostly
# a folder above it: the include check cannot see that, since the
# definition includes only what points down. So every member defined at the
# start of a line of a source under SOURCE_DIR/src ("R Class::name(", also
# as the first line of a macro's body, or HELIX_DEFINE_CLASS(Class, ...),
# which defines the class's description)
# must sit in the folder of a header or source that declares the class
# ("class Class ..." or "struct Class ..." with a body), or below it.
#
# Classes it cannot place (declared nowhere under src/, only by a template
# head, or only forward) and members of nested classes are not checked.
# Depends on: nothing but CMake. Does not: look at tests, tools or
# third-party code, or parse C++ beyond these line shapes.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckMethodHomes: pass -DSOURCE_DIR=<folder holding src/>")
endif()
set(src "${SOURCE_DIR}/src")

# ---- members defined away from their class on purpose -----------------------------
# "<file under src/> : <class>", each with the reason. Keep it short: an
# entry is a link-time dependency that points up.
set(known_strays
  # The behaviour data (models) makes and starts its script, which only the
  # behaviour runtime above it knows how to do.
  "com/quorvel/behavior/BehaviorScripts.cpp : Behavior"
)

set(identifier "[A-Za-z_][A-Za-z0-9_]*")

# ---- where each class is declared --------------------------------------------------
file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.hpp" "${src}/*.cpp")
list(SORT files)
set(class_regex "^[ \t]*(class|struct)[ \t]+(${identifier})([ \t]+final)?[ \t]*(:[^;]*)?({.*)?$")
foreach(file IN LISTS files)
  file(STRINGS "${src}/${file}" heads REGEX "${class_regex}")
  get_filename_component(folder "${file}" DIRECTORY)
  foreach(head IN LISTS heads)
    string(REGEX MATCH "${class_regex}" _ "${head}")
    set(class "${CMAKE_MATCH_2}")
    list(APPEND "homes_${class}" "${folder}")
  endforeach()
endforeach()

# ---- where each member is defined ---------------------------------------------------
set(member_regex "^([A-Za-z_][^(;=]*[ *&>])?(${identifier})::(~?${identifier})[ \t]*\\(")
set(description_regex "^HELIX_DEFINE_CLASS\\((${identifier})")
set(faults)
set(checked 0)
foreach(file IN LISTS files)
  if(NOT file MATCHES "\\.cpp$")
    continue()
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  file(STRINGS "${src}/${file}" lines REGEX "(${member_regex})|(${description_regex})")
  # A macro's body defines members at its use: its lines after a
  # backslash count as at the start of a line.
  file(READ "${src}/${file}" text)
  string(REGEX MATCHALL "\\\\\n[ \t]*[A-Za-z_][^(;=\n]*[ *&>]${identifier}::~?${identifier}[ \t]*\\(" in_macros
         "${text}")
  foreach(definition IN LISTS in_macros)
    string(REGEX REPLACE "^\\\\\n[ \t]*" "" definition "${definition}")
    list(APPEND lines "${definition}")
  endforeach()
  foreach(line IN LISTS lines)
    if(line MATCHES "${member_regex}")
      set(class "${CMAKE_MATCH_2}")
      set(member "${CMAKE_MATCH_2}::${CMAKE_MATCH_3}")
    elseif(line MATCHES "${description_regex}")
      set(class "${CMAKE_MATCH_1}")
      set(member "the class description of ${class}")
    endif()
    if(NOT DEFINED "homes_${class}" OR "${file} : ${class}" IN_LIST known_strays)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    set(at_home FALSE)
    foreach(home IN LISTS "homes_${class}")
      string(FIND "${folder}/" "${home}/" at)
      if(at EQUAL 0)
        set(at_home TRUE)
      endif()
    endforeach()
    if(NOT at_home)
      list(REMOVE_DUPLICATES "homes_${class}")
      string(REPLACE ";" "/, src/" shown "${homes_${class}}")
      list(APPEND faults "src/${file}: defines ${member}, but ${class} is declared in src/${shown}/")
    endif()
  endforeach()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " shown "${faults}")
  message(FATAL_ERROR "${count} member(s) defined away from their class:\n  ${shown}")
endif()
message(STATUS "Method homes: ${checked} member definitions checked, each in its class's folder")
