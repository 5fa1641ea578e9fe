# What every test runs under: the offscreen platform and a Japanese locale.
set(KEPO_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=ja_JP.UTF-8;LC_ALL=C.UTF-8")

# kepo_add_test(name program)
# Registers the test `name` of the folder's test program with CTest under
# the offscreen platform, each test in a data folder of its own. A test runs
# on both stores: on the file as `name` and on the server as `name_server`,
# unless it is named in KEPO_FILE_ONLY_TESTS or KEPO_SERVER_ONLY_TESTS
# (tests/CMakeLists.txt).
function(kepo_add_test name program)
  add_test(NAME ${name} COMMAND ${program} ${name})
  set_property(GLOBAL PROPERTY KEPO_TEST_PROGRAM_${name} ${program})
  # Each test keeps its user settings apart from the user's own and from
  # the other tests running beside it.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${KEPO_TEST_ENVIRONMENT};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}"
    TIMEOUT 600)
  if(name IN_LIST KEPO_SERVER_ONLY_TESTS)
    kepo_server_only_test(${name})
  elseif(NOT name IN_LIST KEPO_FILE_ONLY_TESTS)
    kepo_add_server_test(${name})
  endif()
endfunction()

# kepo_add_server_test(name)
# Registers the test `name` a second time, as `name_server`, on the
# PostgreSQL server of the fixture kepo_server: the same executable, told by
# KEPO_TEST_STORE=server to put its databases on that server. The server's
# port is known only once it runs, so the test reads it from the file the
# server's start writes (KEPO_TEST_SERVER_ENV).
function(kepo_add_server_test name)
  get_property(program GLOBAL PROPERTY KEPO_TEST_PROGRAM_${name})
  add_test(NAME ${name}_server COMMAND ${program} ${name})
  set_tests_properties(${name}_server PROPERTIES
    ENVIRONMENT "${KEPO_TEST_ENVIRONMENT};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}_server;KEPO_TEST_STORE=server;KEPO_TEST_SERVER_ENV=${KEPO_TEST_SERVER_DIR}/server.env"
    FIXTURES_REQUIRED kepo_server
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${program}>
    TIMEOUT 600)
endfunction()

# kepo_server_only_test(name)
# The test `name` (already registered in this folder) is about the server
# itself: it runs on the server of the fixture kepo_server only.
function(kepo_server_only_test name)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${KEPO_TEST_ENVIRONMENT};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name};KEPO_TEST_STORE=server;KEPO_TEST_SERVER_ENV=${KEPO_TEST_SERVER_DIR}/server.env"
    FIXTURES_REQUIRED kepo_server)
endfunction()
