# Each file of a guide's project (FILES, comma-separated, in FOLDER) includes the headers of the names it uses,
# and no header it does not use: include-what-you-use (IWYU) reads each file alone, as the
# compiler would with the engine's source tree (SOURCE) and the project's folder on the include
# path, and must suggest nothing. So a file that compiles only because another header happens to
# bring what it needs fails here. MAPPING: where the standard library's and GoogleTest's inner
# headers stand for their public ones.
string(REPLACE "," ";" FILES "${FILES}")
set(failures "")
foreach(file ${FILES})
  set(language "")
  if(file MATCHES "\\.hpp$")
    set(language -x c++ -Wno-pragma-once-outside-header)
  endif()
  execute_process(COMMAND ${IWYU} -std=c++20 ${language} -I${SOURCE} -I${FOLDER} -Xiwyu --mapping_file=${MAPPING}
                          -Xiwyu --no_fwd_decls ${file}
                  WORKING_DIRECTORY ${FOLDER} OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # Indented, the lines are printed as they stand.
  string(REPLACE "\n" "\n  " output "  ${output}")
  if(output MATCHES "error:")
    string(APPEND failures "\n${output}")
    continue()
  endif()
  # "<file> should add these lines:" and "should remove these lines:", each followed by its lines
  # and a blank line; nothing to say gives no such lines.
  foreach(verb add remove)
    if(output MATCHES "  [^\n]* should ${verb} these lines:\n(  [^\n ][^\n]*\n)+")
      string(APPEND failures "\n${CMAKE_MATCH_0}")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "the guide's files do not include what they use:${failures}")
endif()
