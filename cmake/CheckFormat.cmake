# Fails when a source file differs from the layout its .clang-format gives.
#
#   cmake -DSOURCE_DIR=<checkout> -DCLANG_FORMAT=<clang-format> -P CheckFormat.cmake
#
# Every C++ source and header under src/, tests/, bench/, fuzz/ and tools/ is
# checked with the .clang-format nearest to it (tools/ and tests/tools/ have
# their own). The files that differ are named, with the command that lays
# them out. Only what git tracks or could track is looked at: build folders
# inside the checkout are skipped.
#
# Depends on: CMake and clang-format. Does not: change a file.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "CheckFormat: pass -DSOURCE_DIR=<checkout> -DCLANG_FORMAT=<clang-format>")
endif()

set(files)
foreach(folder IN ITEMS src tests bench fuzz tools)
  file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  list(APPEND files ${found})
endforeach()
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "CheckFormat: no sources under ${SOURCE_DIR}")
endif()

# One clang-format run a batch of files keeps the check to a few seconds.
set(differ)
function(check_batch)
  execute_process(COMMAND "${CLANG_FORMAT}" --dry-run ${ARGN} ERROR_VARIABLE report RESULT_VARIABLE rc)
  string(REGEX MATCHALL "[^\n]*: warning: code should be clang-formatted" lines "${report}")
  if(NOT rc EQUAL 0 AND NOT lines)
    message(FATAL_ERROR "CheckFormat: ${CLANG_FORMAT} failed:\n${report}")
  endif()
  set(differ ${differ} ${lines} PARENT_SCOPE)
endfunction()
set(batch)
foreach(file IN LISTS files)
  list(APPEND batch "${file}")
  list(LENGTH batch batch_size)
  if(batch_size EQUAL 100)
    check_batch(${batch})
    set(batch)
  endif()
endforeach()
if(batch)
  check_batch(${batch})
endif()

# A file differs once however many of its lines do.
set(names)
foreach(line IN LISTS differ)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: warning: code should be clang-formatted$" "" name "${line}")
  list(APPEND names "${name}")
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names differing)
if(differing GREATER 0)
  list(JOIN names "\n  " listed)
  message(FATAL_ERROR "${differing} of ${count} files differ from their .clang-format:\n  ${listed}\n"
    "Lay them out with: clang-format -i <file>...")
endif()
message(STATUS "${count} files follow their .clang-format")
