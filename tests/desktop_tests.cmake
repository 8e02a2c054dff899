# Registers each test of a real-display test program as its own ctest entry, each on its
# own throw-away desktop (scripts/with-desktop.sh, well under a second to start), so that a
# failure names its test. The program needs a display even to list its tests, so the names
# are read from the sources here; a declaration this cannot read stops the configure.
#   taro_add_desktop_tests(TARGET SOURCE...)
function(taro_add_desktop_tests target)
  set(name_re "[A-Za-z_][A-Za-z0-9_]*")
  foreach(source ${ARGN})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} lines REGEX "^[ \t]*TEST(_F|_P)?[ \t]*\\(")
    foreach(line ${lines})
      if(NOT line MATCHES "^TEST(_F)?\\((${name_re}), *(${name_re})\\)")
        message(FATAL_ERROR "${source}: cannot register '${line}' as a desktop test: write it "
                            "as TEST(Suite, Name) or TEST_F(Suite, Name) on one line")
      endif()
      set(test ${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
      add_test(NAME desktop.${test}
               COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/with-desktop.sh
                       $<TARGET_FILE:${target}> --gtest_filter=${test})
      # A filter that selects nothing would pass silently; a skip is shown as one.
      set_tests_properties(desktop.${test} PROPERTIES
        LABELS "desktop;xvfb" TIMEOUT 120
        FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from"
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\] 1 test")
    endforeach()
  endforeach()
endfunction()
