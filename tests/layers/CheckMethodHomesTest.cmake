# The method-home check run on a small source tree: members defined in a
# folder other than their class's (plainly, through a macro's body, by a
# class description, in a folder whose name merely starts like the
# class's) must each be named, and the check must fail; members defined in
# their class's folder or below it, calls that are no definitions, classes
# only declared forward and the listed exception must pass.
#
#   cmake -DCHECK=<CheckMethodHomes.cmake> -P CheckMethodHomesTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/JudgeCheck.cmake")
judge_check(NAME "method-home check" FAILS "the check passed a tree with members away from their class"
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/method-homes -P "${CHECK}"
  REPORTED
  "src/com/quorvel/api/Api.cpp: defines Script::run, but Script is declared in src/com/quorvel/behavior/"
  "src/com/quorvel/api/Api.cpp: defines Script::op, but Script is declared in src/com/quorvel/behavior/"
  "src/com/quorvel/api/Api.cpp: defines the class description of Script, but Script is declared in src/com/quorvel/behavior/"
  "src/com/quorvel/models/Model.cpp: defines Engine::tick, but Engine is declared in src/com/quorvel/engine/"
  "src/com/quorvel/engineering/Notes.cpp: defines Engine::plan, but Engine is declared in src/com/quorvel/engine/"
  "src/com/quorvel/behavior/BehaviorScripts.cpp: defines Engine::tick, but Engine is declared in src/com/quorvel/engine/"
  "6 member(s) defined away from their class"
  CLEAN "Script::make" "Api::use" "Ghost::haunt" "Engine::step" "Behavior::initScript" "description of Behavior")
message(STATUS "The method-home check caught every member away from its class in its fixture")
