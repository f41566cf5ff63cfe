# The layer-include check run on a small source tree with one upward include
# of each kind, one include of each folder that a part of the engine may
# not include (named directly, in angle brackets, and through a relative
# path), and a game file that includes the engine beside its public
# headers: it must fail, name every fault, and pass the includes that point
# down, into a folder whose name merely starts like a barred one, or into
# the game's public headers.
#
#   cmake -DCHECK=<CheckLayerIncludes.cmake> -P CheckLayerIncludesTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/JudgeCheck.cmake")
judge_check(NAME "layer-include check" FAILS "the check passed a tree with upward includes"
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/fixture -P "${CHECK}"
  REPORTED
  "src/runtime/Value.h: includes kit/Widget.h, but files under src/runtime/ may include only runtime/"
  "src/kit/Widget.h: includes com/quorvel/engine/Engine.h, but files under src/kit/ may include only runtime/, kit/"
  "src/vrk/io/Reader.cpp: includes kit/Widget.h, but files under src/vrk/ may include only runtime/, vrk/"
  "src/com/quorvel/io/vrk/Records.h: includes com/quorvel/models/Model.h, but files under src/com/quorvel/io/vrk/ may include only runtime/, vrk/, com/quorvel/io/vrk/"
  "src/com/quorvel/models/Model.cpp: includes com/quorvel/engine/Engine.h, which nothing under src/com/quorvel/models/ may include"
  "src/com/quorvel/utils/Legacy.cpp: includes com/quorvel/engine/Engine.h, which nothing under src/com/quorvel/utils/ may include"
  "src/com/quorvel/models/ModelView.cpp: includes com/quorvel/engine/EngineLoop.h, which nothing under src/com/quorvel/models/ may include"
  "src/com/quorvel/models/ModelView.cpp: includes com/quorvel/input/Input.h, which nothing under src/com/quorvel/models/ may include"
  "src/com/quorvel/physics/Filter.cpp: includes com/quorvel/models/GameModel.h, which nothing under src/com/quorvel/physics/ may include"
  "src/com/quorvel/models/behaviors/Definition.cpp: includes com/quorvel/behavior/Script.h, which nothing under src/com/quorvel/models/ may include"
  "src/com/quorvel/graphics/fonts/Label.cpp: includes com/quorvel/models/Font.h, which nothing under src/com/quorvel/graphics/ may include"
  "src/com/quorvel/models/scene/SceneFile.cpp: includes com/quorvel/io/SceneReader.h, which nothing under src/com/quorvel/models/ may include"
  "src/com/quorvel/models/scene/SceneFile.cpp: includes com/quorvel/io/Data.h, which nothing under src/com/quorvel/models/ may include"
  "src/com/quorvel/models/scene/SceneFile.cpp: includes com/quorvel/io/vrk/Records.h, which nothing under src/com/quorvel/models/ may include"
  "src/scripts/levels/Level.cpp: includes com/quorvel/models/RegionDef.h, which is not among the headers that files under src/scripts/ may include"
  "src/scripts/levels/Level.cpp: includes com/quorvel/models/actor/ActorEngine.h, which is not among the headers that files under src/scripts/ may include"
  "src/scripts/levels/Level.cpp: includes com/quorvel/engine/Engine.h, which is not among the headers that files under src/scripts/ may include"
  "src/scripts/levels/Level.cpp: includes com/quorvel/settings/Config.h, which is not among the headers that files under src/scripts/ may include"
  "src/scripts/levels/Level.cpp: includes kit/display/Stage.h, which is not among the headers that files under src/scripts/ may include"
  "src/com/quorvel/behavior/Timing.cpp: includes com/quorvel/engine/EngineLoop.h, which nothing under src/com/quorvel/behavior/ may include"
  "20 fault(s) in the layer includes"
  # Includes that point down are no faults.
  CLEAN "src/app/Main.cpp" "Schema.h" "runtime/Other.h" "ScreenMetrics.h" "engineering/Notes.h"
    "GroupCollisionRules.h" "src/com/quorvel/engine/EngineLoop.h" "FontFace.h" "iolist/Table.h" "scene/Layer.h"
    "scripts/levels/Level.h" "GameScripts.h" "models/Region.h" "Easing.h" "runtime/Dynamic.h"
    "ScriptHost.h" "Tables.h" "Timing.cpp: includes com/quorvel/models/actor/ActorEngine.h")
message(STATUS "The layer-include check caught every upward include of its fixture")
