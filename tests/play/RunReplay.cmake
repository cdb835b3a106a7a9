# Plays a replay through the game twice, headless, each time with a fresh user folder. Fails when a run does not end
# with status 0, when a run writes anything to stderr (every line the game logs there is a fault), or when the two runs
# end on different pictures.
#
#   cmake -DGAME=<halden> -DREPLAY=<file> -DFRAMES=<n> -DWORK=<folder> -P RunReplay.cmake

foreach(variable GAME REPLAY FRAMES WORK)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{ALSOFT_DRIVERS} null)

file(REMOVE_RECURSE "${WORK}")
foreach(run first second)
    file(MAKE_DIRECTORY "${WORK}/${run}/user")
    execute_process(
        COMMAND "${GAME}" --headless --user-dir "${WORK}/${run}/user" --replay "${REPLAY}" --frames ${FRAMES}
                --screenshot "${WORK}/${run}/end.png"
        WORKING_DIRECTORY "${WORK}/${run}"
        RESULT_VARIABLE status
        ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "The ${run} run ended with ${status}:\n${errors}")
    endif()
    # The account service's start-up notices tell how the machine is set up; they are no faults.
    string(REGEX REPLACE "(\\*NOT\\* RETINA DISPLAY|Desktop keyring: [^\n]*)\n" "" errors "${errors}")
    if(NOT errors STREQUAL "")
        message(FATAL_ERROR "The ${run} run wrote to stderr:\n${errors}")
    endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/first/end.png" "${WORK}/second/end.png"
                RESULT_VARIABLE different)
if(NOT different EQUAL 0)
    message(FATAL_ERROR "The two runs ended on different pictures: ${WORK}/first/end.png, ${WORK}/second/end.png")
endif()
file(GLOB pictures RELATIVE "${WORK}/first" "${WORK}/first/*.png")
foreach(picture ${pictures})
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/first/${picture}" "${WORK}/second/${picture}"
                    RESULT_VARIABLE different)
    if(NOT different EQUAL 0)
        message(FATAL_ERROR "The two runs took different pictures of ${picture}")
    endif()
endforeach()
