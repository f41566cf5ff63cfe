# helix_include_view(OUT NAME FOLDER...): a folder of the build tree that shows
# only the given folders of src/, as symbolic links at their paths under src/
# ("com/quorvel/io/vrk" shows as include/NAME/com/quorvel/io/vrk). A layer's
# include path is its own view plus the views of the layers it links, so a
# header of a layer above cannot be found at all.
function(helix_include_view out name)
  set(view "${CMAKE_BINARY_DIR}/include/${name}")
  foreach(folder IN LISTS ARGN)
    set(link "${view}/${folder}")
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${link}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${link}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${view}" PARENT_SCOPE)
endfunction()

# helix_layer(NAME DIR [EXCLUDE SUBDIR] DEPS...): a static library made of
# every source below src/DIR except those below src/SUBDIR (a folder that
# is a layer of its own). A layer's headers are included by their
# path under src/ ("runtime/Dynamic.h"), through the layer's include view.
function(helix_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/src/${dir}/*.c")
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${excluded}/")
  endforeach()
  helix_include_view(view ${name} ${dir})
  if(NOT sources)
    # A layer that has no code yet still links, so the layers above it build.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${view}")
    target_link_libraries(${name} INTERFACE ${arg_UNPARSED_ARGUMENTS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_include_directories(${name} PUBLIC "${view}")
  target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS})
  helix_warnings(${name})
endfunction()

# helix_test_suite(NAME DIR LIBS...): one GoogleTest executable made of every
# test below tests/DIR, registered with CTest test by test. Files named
# *GLTest.cpp need a window or a GL context: they go into NAME_gl, whose tests
# carry the CTest label "gl".
function(helix_test_suite name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
  set(gl_sources ${sources})
  list(FILTER sources EXCLUDE REGEX "GLTest\\.cpp$")
  list(FILTER gl_sources INCLUDE REGEX "GLTest\\.cpp$")
  if(sources)
    helix_test_executable(${name} "" ${sources} LIBS ${ARGN})
  endif()
  if(gl_sources)
    if(HELIX_SANITIZE)
      list(APPEND gl_sources "${PROJECT_SOURCE_DIR}/src/sanitizer/GLDriverLeaks.cpp")
    endif()
    helix_test_executable(${name}_gl gl ${gl_sources} LIBS ${ARGN})
  endif()
endfunction()

# helix_test_executable(NAME LABEL SOURCES... LIBS LIBS...)
function(helix_test_executable name label)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LIBS")
  # Our own main (tests/support/main) picks the null audio device first.
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS} "${PROJECT_SOURCE_DIR}/tests/support/main/TestMain.cpp")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${arg_LIBS} helix_test_support GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  helix_warnings(${name})
  helix_test_compile_cost(${name})
  # Test discovery splits a property value at every ";", so the test
  # environment can hold one variable only; the folders reach the tests as
  # compile definitions (and the test main picks the audio driver).
  target_compile_definitions(${name} PRIVATE
    HELIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" HELIX_GAME_DIR="${HELIX_OUTPUT_DIR}")
  set(properties ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
  if(label)
    list(APPEND properties LABELS ${label})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60)
endfunction()

# helix_test_compile_cost(NAME): what makes a test object cheap to build.
# Measured on a typical engine test object (g++ 12): -O2 -g 39 s of CPU,
# -g1 24 s, -g1 with these headers precompiled 18 s, -O1 -g1 18 s. Most of
# the time goes into optimising and describing the code that GoogleTest's
# macros expand to, the rest into parsing GoogleTest, the standard library
# and the runtime's headers. So each test executable precompiles those
# headers once (a test file still includes what it uses), and its own
# objects are built at -O1 with line tables only (-g1): a failure's
# backtrace and a sanitizer report still name file and line. The code under
# test is the libraries', which keep the build type's flags.
function(helix_test_compile_cost name)
  target_precompile_headers(${name} PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <cmath> <cstdint> <filesystem> <fstream> <functional> <map>
    <memory> <set> <string> <vector>
    [["runtime/Class.h"]] [["runtime/Dynamic.h"]] [["runtime/Error.h"]])
  # Test files share most of what they parse and instantiate: built eight to
  # a compilation unit, an engine test executable takes about a third of the
  # CPU time it takes file by file.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
    target_compile_options(${name} PRIVATE -g1)
  endif()
endfunction()
