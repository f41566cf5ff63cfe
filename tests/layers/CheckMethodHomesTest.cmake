# The method-home check run on a small source tree: members defined in a
# folder other than their class's (plainly, through a macro's body, by a
# class description, in a folder whose name merely starts like the
# class's) must each be named, and the check must fail; members defined in
# their class's folder or below it, calls that are no definitions, classes
# only declared forward and the listed exception must pass.
#
#   cmake -DCHECK=<CheckMethodHomes.cmake> -P CheckMethodHomesTest.cmake
cmake_minimum_required(VERSION 3.25)
set(fixture "${CMAKE_CURRENT_LIST_DIR}/method-homes")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${fixture} -P "${CHECK}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")

set(problems)
if(result EQUAL 0)
  list(APPEND problems "the check passed a tree with members away from their class")
endif()
set(expected
  "src/com/quorvel/api/Api.cpp: defines Script::run, but Script is declared in src/com/quorvel/behavior/"
  "src/com/quorvel/api/Api.cpp: defines Script::op, but Script is declared in src/com/quorvel/behavior/"
  "src/com/quorvel/api/Api.cpp: defines the class description of Script, but Script is declared in src/com/quorvel/behavior/"
  "src/com/quorvel/models/Model.cpp: defines Engine::tick, but Engine is declared in src/com/quorvel/engine/"
  "src/com/quorvel/engineering/Notes.cpp: defines Engine::plan, but Engine is declared in src/com/quorvel/engine/"
  "src/com/quorvel/behavior/BehaviorScripts.cpp: defines Engine::tick, but Engine is declared in src/com/quorvel/engine/"
  "6 member(s) defined away from their class")
foreach(line IN LISTS expected)
  string(FIND "${flat}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND problems "missing: ${line}")
  endif()
endforeach()
foreach(clean IN ITEMS "Script::make" "Api::use" "Ghost::haunt" "Engine::step" "Behavior::initScript"
                       "description of Behavior")
  string(FIND "${flat}" "${clean}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "reported as a fault: ${clean}")
  endif()
endforeach()

if(problems)
  string(REPLACE ";" "\n  " shown "${problems}")
  message(FATAL_ERROR "The method-home check misjudged its fixture:\n  ${shown}\nIts output:\n${out}")
endif()
message(STATUS "The method-home check caught every member away from its class in its fixture")
