# kepo_add_test(name SOURCES a.cpp b.cpp LIBS kepo_data ...)
# Builds one Qt Test executable and registers it with CTest under the
# offscreen platform, each test in a data folder of its own.
function(kepo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test kepo_testsupport ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=ja_JP.UTF-8;LC_ALL=C.UTF-8"
    TIMEOUT 600)
endfunction()
