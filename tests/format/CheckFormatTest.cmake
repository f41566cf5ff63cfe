# The format check run on a small checkout written here: a file laid out
# wrongly must fail the check and be named, a well laid-out one must not be,
# and a file under a folder with a .clang-format of its own is judged by that
# one (tools/ indents by four).
#
#   cmake -DCHECK=<CheckFormat.cmake> -DCLANG_FORMAT=<clang-format> -DSCRATCH=<folder> -P CheckFormatTest.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/.clang-format" "BasedOnStyle: Google\nColumnLimit: 120\n")
file(WRITE "${SCRATCH}/tools/.clang-format" "BasedOnStyle: Google\nIndentWidth: 4\n")
file(WRITE "${SCRATCH}/src/Good.cpp" "struct Pair {\n  int first;\n  int second;\n};\n")
file(WRITE "${SCRATCH}/src/Bad.h" "struct  Pair{int first;\nint second;};\n")
file(WRITE "${SCRATCH}/tools/Tool.cpp" "struct Pair {\n    int first;\n    int second;\n};\n")

include("${CMAKE_CURRENT_LIST_DIR}/../layers/JudgeCheck.cmake")
judge_check(NAME "format check" FAILS "the check passed a file laid out wrongly"
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SCRATCH} -DCLANG_FORMAT=${CLANG_FORMAT} -P "${CHECK}"
  REPORTED "1 of 3 files differ" "src/Bad.h"
  CLEAN "Good.cpp" "Tool.cpp")
