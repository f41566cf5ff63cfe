# What the tests of the project's source checks share: run a check on a
# fixture and judge its output. Included by the *Test.cmake scripts.
#
#   judge_check(NAME <what the check is> FAILS <message if it passed>
#               COMMAND <the check's command...>
#               REPORTED <lines it must print...> CLEAN <texts it must not print...>)
#
# The check must fail, print every REPORTED line (whitespace runs count as
# one space) and none of the CLEAN texts; otherwise this fails, naming each
# miss, with the check's whole output.
function(judge_check)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;FAILS" "COMMAND;REPORTED;CLEAN")
  execute_process(COMMAND ${arg_COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
  set(problems)
  if(result EQUAL 0)
    list(APPEND problems "${arg_FAILS}")
  endif()
  foreach(line IN LISTS arg_REPORTED)
    string(FIND "${flat}" "${line}" at)
    if(at EQUAL -1)
      list(APPEND problems "missing: ${line}")
    endif()
  endforeach()
  foreach(clean IN LISTS arg_CLEAN)
    string(FIND "${flat}" "${clean}" at)
    if(NOT at EQUAL -1)
      list(APPEND problems "reported as a fault: ${clean}")
    endif()
  endforeach()
  if(problems)
    string(REPLACE ";" "\n  " shown "${problems}")
    message(FATAL_ERROR "The ${arg_NAME} misjudged its fixture:\n  ${shown}\nIts output:\n${out}")
  endif()
endfunction()
