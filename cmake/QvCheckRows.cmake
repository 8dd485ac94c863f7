cmake_policy(VERSION 3.20)
# Fails when a test program run by rows (qv_add_tests APART) has a row that is not listed, which
# would then never run. Called as cmake -DPROGRAM=... [-DTEST=<name of a folder's program's test>]
# -DROWS=f:a;f:b -P QvCheckRows.cmake.
execute_process(COMMAND "${PROGRAM}" ${TEST} -datatags OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -datatags failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(found "")
foreach(line IN LISTS lines)
    # "<class> <function> <row>"; functions without rows list no third word.
    if(line MATCHES "^[^ ]+ ([^ ]+) (.+)$")
        list(APPEND found "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
    elseif(line MATCHES "^[^ ]+ ([^ ]+)$")
        # Kept first: a failed MATCHES clears CMAKE_MATCH_1.
        set(function "${CMAKE_MATCH_1}")
        if(NOT function MATCHES "^(initTestCase|cleanupTestCase)$")
            list(APPEND found "${function}")
        endif()
    endif()
endforeach()
set(listed ${ROWS})
list(SORT found)
list(SORT listed)
if(NOT found STREQUAL listed)
    message(FATAL_ERROR "rows of ${PROGRAM}: ${found}; listed to run: ${listed}")
endif()
