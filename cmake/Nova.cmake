# One static library per folder; sources are every .cpp in it, so adding a
# class pair needs no edit here.
function(nova_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A folder whose classes are not written yet still gives a library to link.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# One test executable per folder, from every *.test.cpp in it. A LAUNCHER (a command and its
# arguments) runs the executable, as xvfb-run does for a test that needs a display.
function(nova_tests name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.test.cpp)
  if(NOT srcs)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS;LAUNCHER" ${ARGN})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE NOVA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_LAUNCHER)
    add_test(NAME ${name} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}> --gtest_brief=1)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  endif()
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# What a sanitized program with a window needs at run time: SDL's D-Bus link keeps a few
# allocations to the end of the process (platform/window/lsan-suppressions.txt).
set(NOVA_WINDOW_LSAN "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/platform/window/lsan-suppressions.txt")
