# The guide's program as its text says to run it: 60 frames in the real window on a virtual display,
# then the last one kept as a PNG and the end. The picture must be the window's size, 1280 x 720, and
# the run must leave its save where the data root points, not in the home of whoever runs it.
set(picture ${FOLDER}/last.png)
set(data ${FOLDER}/window-data)
file(REMOVE ${picture})
file(REMOVE_RECURSE ${data})
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${data}
                        ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${PROGRAM} 60 ${picture}
                WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output
                TIMEOUT 100)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the counted run failed (${result}):\n${output}")
endif()
if(NOT EXISTS ${picture})
  message(FATAL_ERROR "the counted run kept no picture:\n${output}")
endif()
# A PNG's width and height are the two big-endian words after its signature and the header's tag.
file(READ ${picture} header OFFSET 16 LIMIT 8 HEX)
if(NOT header STREQUAL "00000500000002d0")
  message(FATAL_ERROR "the picture is not 1280 x 720: its header reads ${header}")
endif()
if(NOT IS_DIRECTORY ${data}/Me/stars)
  message(FATAL_ERROR "the game's storage folder is not under XDG_DATA_HOME:\n${output}")
endif()
file(REMOVE ${picture})
file(REMOVE_RECURSE ${data})
