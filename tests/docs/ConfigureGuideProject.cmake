# Configures a guide's project (PROJECT_DIR) with Ninja and checks what the engine gives it: its
# program's target (PROGRAM, built from main.cpp) and its tests' (TESTS, when given), the engine's
# and the toolkit's libraries, and none of the engine's tests, game program or benchmarks; UNBUILT
# names libraries that a build of the project must leave alone.
# Configured again with NOVA_SANITIZE on, the program itself is compiled and linked with the
# sanitizers, as the engine's libraries are.
set(build ${PROJECT_DIR}/build)
file(REMOVE_RECURSE ${build})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${build} -G Ninja
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the guide's project does not configure:\n${output}")
endif()
file(READ ${build}/build.ninja targets)
foreach(wanted ${PROGRAM} ${TESTS} nova_core nova_input nova_uikit_core nova_uikit_widgets aster_window)
  if(NOT targets MATCHES "\nbuild ${wanted}: ")
    message(FATAL_ERROR "the guide's project has no target ${wanted}")
  endif()
endforeach()
foreach(unwanted core_tests input_tests header_check tibbo_plim tibbo_game bench_sprites bench_sound)
  if(targets MATCHES "\nbuild ${unwanted}: ")
    message(FATAL_ERROR "the engine as a subproject still builds ${unwanted}")
  endif()
endforeach()
if(targets MATCHES "fsanitize")
  message(FATAL_ERROR "the guide's project is sanitized without NOVA_SANITIZE")
endif()
# UNBUILT (comma-separated): targets that exist but that building the project, its default target,
# must not make. Ninja lists every command that the default target's build runs.
if(UNBUILT)
  execute_process(COMMAND ninja -C ${build} -t commands RESULT_VARIABLE result OUTPUT_VARIABLE steps
                  ERROR_VARIABLE steps)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the guide's project cannot be built:\n${steps}")
  endif()
  if(NOT steps MATCHES "CMakeFiles/nova_core\\.dir/" OR NOT steps MATCHES " -o ${PROGRAM} ")
    message(FATAL_ERROR "the guide's project does not build its program and the engine:\n${steps}")
  endif()
  string(REPLACE "," ";" UNBUILT "${UNBUILT}")
  foreach(unbuilt ${UNBUILT})
    if(steps MATCHES "CMakeFiles/${unbuilt}\\.dir/")
      message(FATAL_ERROR "building the guide's project builds ${unbuilt}, which it does not link")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${build})

# The program's object and its link line, each with the flags in the lines that follow it.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${build} -G Ninja -DNOVA_SANITIZE=ON
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the guide's project does not configure with NOVA_SANITIZE:\n${output}")
endif()
file(READ ${build}/build.ninja targets)
set(statement "[^\n]*\n(  [^\n]*\n)*")
foreach(step "build CMakeFiles/${PROGRAM}\\.dir/main\\.cpp\\.o: " "build ${PROGRAM}: " "build nova/engine/CMakeFiles/nova_core\\.dir/")
  if(NOT targets MATCHES "\n${step}${statement}")
    message(FATAL_ERROR "the sanitized project has no statement ${step}")
  endif()
  if(NOT CMAKE_MATCH_0 MATCHES "-fsanitize=address,undefined")
    message(FATAL_ERROR "with NOVA_SANITIZE, ${step} is not sanitized:\n${CMAKE_MATCH_0}")
  endif()
endforeach()
file(REMOVE_RECURSE ${build})
