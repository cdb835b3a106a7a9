# Plays a replay through the game, headless, with a fresh user folder, or compares two such runs. A run fails when it
# does not end with status 0 or when it writes anything to stderr (every line the game logs there is a fault); the
# comparison fails when the two runs end on different pictures or took different pictures on the way.
#
#   cmake -DGAME=<halden> -DREPLAY=<file> -DFRAMES=<n> -DWORK=<folder> -DRUN=<name> -P RunReplay.cmake
#   cmake -DWORK=<folder> -DCOMPARE=<name>,<name> -P RunReplay.cmake

function(play_replay run)
    foreach(variable GAME REPLAY FRAMES)
        if(NOT DEFINED ${variable})
            message(FATAL_ERROR "${variable} is not set")
        endif()
    endforeach()
    set(ENV{SDL_VIDEODRIVER} offscreen)
    set(ENV{ALSOFT_DRIVERS} null)

    file(REMOVE_RECURSE "${WORK}/${run}")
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
    # The start-up notices of the account service and of the language choice tell how the machine is set up and how
    # the first screen loads; they are no faults.
    string(REGEX REPLACE "(\\*NOT\\* RETINA DISPLAY|Desktop keyring: [^\n]*|LANGUAGE [^\n]?[^\n]?)\n" "" errors
                         "${errors}")
    string(REGEX REPLACE "(WARNING: halHttpInit not implemented\\.|used: [0-9]+ free: [0-9]+ total: [0-9]+)\n" ""
                         errors "${errors}")
    string(REGEX REPLACE "( *(Entered|Exited) Source/Tavira/[^\n]*|language:[a-z]* locale:[A-Za-z]*|Create spinner)\n"
                         "" errors "${errors}")
    if(NOT errors STREQUAL "")
        message(FATAL_ERROR "The ${run} run wrote to stderr:\n${errors}")
    endif()
endfunction()

function(compare_runs first second)
    set(one "${WORK}/${first}")
    set(other "${WORK}/${second}")
    if(NOT EXISTS "${one}/end.png" OR NOT EXISTS "${other}/end.png")
        message(FATAL_ERROR "A run left no end picture: ${one}/end.png, ${other}/end.png")
    endif()
    file(GLOB pictures RELATIVE "${one}" "${one}/*.png")
    file(GLOB others RELATIVE "${other}" "${other}/*.png")
    if(NOT pictures STREQUAL others)
        message(FATAL_ERROR "The two runs took different sets of pictures: ${pictures} and ${others}")
    endif()
    foreach(picture ${pictures})
        execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${one}/${picture}" "${other}/${picture}"
                        RESULT_VARIABLE different)
        if(NOT different EQUAL 0)
            message(FATAL_ERROR "The two runs took different pictures of ${picture}: ${one}, ${other}")
        endif()
    endforeach()
    # A replay whose pictures are all one picture never got past its first screen.
    list(GET pictures 0 first_picture)
    set(moved FALSE)
    foreach(picture ${pictures})
        execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${one}/${first_picture}" "${one}/${picture}"
                        RESULT_VARIABLE different)
        if(NOT different EQUAL 0)
            set(moved TRUE)
        endif()
    endforeach()
    if(NOT moved)
        message(FATAL_ERROR "Every picture of the runs is the same: the replay never got past its first screen")
    endif()
endfunction()

if(NOT DEFINED WORK)
    message(FATAL_ERROR "WORK is not set")
endif()
if(DEFINED RUN)
    play_replay("${RUN}")
elseif(DEFINED COMPARE)
    string(REPLACE "," ";" runs "${COMPARE}")
    list(LENGTH runs count)
    if(NOT count EQUAL 2)
        message(FATAL_ERROR "COMPARE names two runs, not ${COMPARE}")
    endif()
    list(GET runs 0 first)
    list(GET runs 1 second)
    compare_runs("${first}" "${second}")
else()
    message(FATAL_ERROR "Either RUN or COMPARE is set")
endif()
