# cmake -DPROGRAM=... -DREGEX=... -DEXPECTED=n -P check_caught.cmake
# Passes when the program ends with 0 and exactly n lines of its output match.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with ${result}:\n${out}")
endif()
string(REGEX MATCHALL "${REGEX}" caught "${out}")
list(LENGTH caught count)
if(NOT count EQUAL EXPECTED)
    message(FATAL_ERROR "${count} of ${EXPECTED} broken connections caught in:\n${out}")
endif()
