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

execute_process(
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SCRATCH} -DCLANG_FORMAT=${CLANG_FORMAT} -P "${CHECK}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")

set(problems)
if(result EQUAL 0)
  list(APPEND problems "the check passed a file laid out wrongly")
endif()
foreach(expected IN ITEMS "1 of 3 files differ" "src/Bad.h")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND problems "missing: ${expected}")
  endif()
endforeach()
foreach(clean IN ITEMS "Good.cpp" "Tool.cpp")
  string(FIND "${out}" "${clean}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "reported as differing: ${clean}")
  endif()
endforeach()

if(problems)
  string(REPLACE ";" "\n  " shown "${problems}")
  message(FATAL_ERROR "The format check misjudged its fixture:\n  ${shown}\nIts output:\n${out}")
endif()
