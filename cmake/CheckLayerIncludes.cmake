# Fails on an include that points upward through the layers.
#
#   cmake -DSOURCE_DIR=<folder holding src/> -P CheckLayerIncludes.cmake
#
# Every file under SOURCE_DIR/src is checked against the rules below: its
# includes of project headers ("layer/...", quoted or in angle brackets, or
# relative ones such as "../x.h" that land inside src/) must point into the
# folders its layer may see. The layer's include views already stop most such
# includes at compile time; this check also catches relative includes, the
# fuzz build (which sees the whole of src/), the rules inside the engine
# that no include path can express, and the game's reach into the engine,
# which only its public headers may be.
#
# Depends on: nothing but CMake. Does not: look at tests, tools or
# third-party headers.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayerIncludes: pass -DSOURCE_DIR=<folder holding src/>")
endif()
set(src "${SOURCE_DIR}/src")

# ---- which folders a layer may include -----------------------------------------
# "<folder under src/> : <folders under src/ it may include>". The longest
# folder that holds a file decides; files that match no rule (the game's
# main.cpp, src/sanitizer/) sit on top and may include anything.
set(layer_rules
  "runtime            : runtime"
  "kit                : runtime kit"
  "vrk                : runtime vrk"
  "com/quorvel/io/vrk : runtime vrk com/quorvel/io/vrk"
  "com                : runtime kit vrk com"
  "scripts            : runtime kit vrk com scripts"
  "app                : runtime kit vrk com scripts app"
)
# The first folder of an include that names a project header.
set(project_roots runtime kit vrk com scripts app)

# ---- what parts of the engine may not include ----------------------------------
# "<folder under src/> : <items under src/ it must not include>". An item is
# a header, or a folder ending in "/" that stands for every header below it.
# The engine lives above these folders: they get what they need from their
# caller or from settings below the engine. The models hold data and never
# reach the engine, the input or the behaviour runtime that runs scripts, nor
# the readers of the data files and their records (io/ reads the models in,
# and the models reach the data only through their seam, GameData.h);
# the physics sits below the models, which fill its rules, and so does the
# drawing, which draws the models through the font faces and frame strips
# they are; the input and the behaviour runtime reach the engine only
# through the hosts the engine hands them (and the models' actor seam).
set(forbidden_rules
  "com/quorvel/models   : com/quorvel/engine/ com/quorvel/input/ com/quorvel/behavior/ com/quorvel/io/"
  "com/quorvel/io       : com/quorvel/engine/Engine.h"
  "com/quorvel/behavior : com/quorvel/engine/"
  "com/quorvel/physics  : com/quorvel/engine/Engine.h com/quorvel/models/"
  "com/quorvel/graphics : com/quorvel/engine/Engine.h com/quorvel/models/"
  "com/quorvel/input    : com/quorvel/engine/"
  "com/quorvel/utils    : com/quorvel/engine/Engine.h"
  "com/quorvel/event    : com/quorvel/engine/Engine.h"
)
# ---- what the game may include ----------------------------------------------
# "<folder under src/> : <items under src/ it may include>", items as above:
# the game reaches the engine only through its public headers. They are the
# script API, the behaviour runtime its scripts derive from, and of the
# models the actors (with their types, groups and the collision records
# their listeners receive), regions and fonts, and of the graphics the
# drawing context that drawing listeners receive. Below the engine it sees
# the runtime its values are made of and four headers of the kit: the
# easing functions its tweens take, the key events of the stage, the
# percent-encoding of the links it shares, and the sprite the preloader is.
set(only_rules
  "scripts : scripts/ runtime/ com/quorvel/api/ com/quorvel/behavior/
             com/quorvel/models/actor/Actor.h com/quorvel/models/actor/ActorType.h
             com/quorvel/models/actor/Group.h com/quorvel/models/actor/Collision.h
             com/quorvel/models/Region.h com/quorvel/models/Font.h com/quorvel/graphics/G.h
             kit/tween/Easing.h kit/events/KeyboardEvent.h kit/net/UrlOpener.h kit/display/Bitmap.h"
)
# Splits "<folder> : <items>" into folder and a list of items.
macro(split_rule rule folder_var items_var)
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${rule}")
  string(STRIP "${CMAKE_MATCH_1}" ${folder_var})
  string(STRIP "${CMAKE_MATCH_2}" _items)
  string(REGEX REPLACE "[ \t\n]+" ";" ${items_var} "${_items}")
endmacro()

# The rule of the longest folder that holds `file` (a path under src/).
function(rule_for file rules out_folder out_items)
  set(best_folder "")
  set(best_items "")
  set(best_length -1)
  foreach(rule IN LISTS ${rules})
    split_rule("${rule}" folder items)
    string(LENGTH "${folder}" length)
    string(FIND "${file}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best_folder "${folder}")
      set(best_items "${items}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out_folder} "${best_folder}" PARENT_SCOPE)
  set(${out_items} "${best_items}" PARENT_SCOPE)
endfunction()

# Whether `target` is one of `items`: a header named exactly, or anything
# below a folder item.
function(matches_item target items out)
  set(found FALSE)
  foreach(item IN LISTS items)
    if(item MATCHES "/$")
      string(FIND "${target}" "${item}" at)
      if(at EQUAL 0)
        set(found TRUE)
      endif()
    elseif(target STREQUAL item)
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.hpp" "${src}/*.cpp" "${src}/*.c")
list(SORT files)
set(faults)
foreach(file IN LISTS files)
  rule_for("${file}" layer_rules layer allowed)
  set(forbidden_folder "")
  set(forbidden "")
  foreach(rule IN LISTS forbidden_rules)
    split_rule("${rule}" folder headers)
    string(FIND "${file}" "${folder}/" at)
    if(at EQUAL 0)
      set(forbidden_folder "${folder}")
      list(APPEND forbidden ${headers})
    endif()
  endforeach()
  rule_for("${file}" only_rules only_folder only)
  if(NOT layer AND NOT forbidden AND NOT only_folder)
    continue()
  endif()

  get_filename_component(file_dir "${src}/${file}" DIRECTORY)
  file(STRINGS "${src}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]" _ "${line}")
    set(quote "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
    # A quoted include found beside the file is that file, wherever it is.
    if(quote STREQUAL "\"" AND EXISTS "${file_dir}/${target}")
      get_filename_component(resolved "${file_dir}/${target}" REALPATH)
      get_filename_component(real_src "${src}" REALPATH)
      file(RELATIVE_PATH target "${real_src}" "${resolved}")
      if(target MATCHES "^\\.\\./")
        continue()  # outside src/: not a project header
      endif()
    endif()
    string(REGEX MATCH "^[^/]+" root "${target}")
    if(NOT root IN_LIST project_roots)
      continue()
    endif()

    if(layer)
      set(reachable FALSE)
      foreach(folder IN LISTS allowed)
        string(FIND "${target}" "${folder}/" at)
        if(at EQUAL 0)
          set(reachable TRUE)
        endif()
      endforeach()
      if(NOT reachable)
        string(REPLACE ";" "/, " shown "${allowed}")
        list(APPEND faults "src/${file}: includes ${target}, but files under src/${layer}/ may include only ${shown}/")
      endif()
    endif()
    matches_item("${target}" "${forbidden}" barred)
    if(barred)
      list(APPEND faults "src/${file}: includes ${target}, which nothing under src/${forbidden_folder}/ may include")
    endif()
    if(only_folder)
      matches_item("${target}" "${only}" public)
      if(NOT public)
        list(APPEND faults "src/${file}: includes ${target}, which is not among the headers that files under src/${only_folder}/ may include")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH files checked)
if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " shown "${faults}")
  message(FATAL_ERROR "${count} fault(s) in the layer includes:\n  ${shown}")
endif()
message(STATUS "Layer includes: ${checked} files checked, none points upward")
