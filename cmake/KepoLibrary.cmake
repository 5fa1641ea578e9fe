# kepo_add_library(name [RECURSE] DEPS ...)
# One static library per source folder, made of every .cpp/.h in it, so that
# adding a file to a folder needs no edit of a shared list. With RECURSE the
# files of its sub-folders belong to it too (src/data's layers: one library,
# the layers' rule is kept by the include test, tests/structure).
function(kepo_add_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  else()
    set(glob GLOB)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(name STREQUAL "kepo_data")
      kepo_use_pch(${name} CORE)
    else()
      kepo_use_pch(${name} WIDGETS)
    endif()
  else()
    # A folder whose first file has not come yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kepo_add_folder_tests(folder LIBS ...)
# The tst_*.cpp files of tests/<folder> (and of its sub-folders, which
# mirror those of src/<folder>) are built into one program,
# kepo_tests_<folder>, and each file is one CTest test, run as
# `kepo_tests_<folder> tst_x` (tests/support/TestPrograms.h). One program
# per folder instead of one per file saves a link and a moc run for every
# test. Called from tests/CMakeLists.txt for every folder, so that all the
# programs are made in one directory: Qt Test compiles a program's source
# and build directory into it, and with the same directories the programs
# share one precompiled header, made by the first of them.
function(kepo_add_folder_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
  set(program kepo_tests_${folder})
  add_executable(${program} ${tests} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${program} PRIVATE Qt6::Test kepo_testsupport ${ARG_LIBS})
  get_property(pch_from GLOBAL PROPERTY KEPO_TEST_PCH_FROM)
  if(NOT pch_from)
    set_property(GLOBAL PROPERTY KEPO_TEST_PCH_FROM ${program})
    kepo_use_pch(${program} TESTS)
  elseif(NOT KEPO_NO_PCH)
    target_precompile_headers(${program} REUSE_FROM ${pch_from})
  endif()
  # Test code is compiled without optimization: it runs once per test, and
  # optimizing it took most of the build's time. The code under test keeps
  # the build type's flags.
  target_compile_options(${program} PRIVATE $<$<CXX_COMPILER_ID:GNU,Clang>:-O0>)
  # moc runs again when a test file comes or goes: the moc step follows
  # only the files it saw last time, so a new file's output would be missing.
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${program}.sources)
  set(before "")
  if(EXISTS ${listing})
    file(READ ${listing} before)
  endif()
  if(NOT before STREQUAL "${tests}")
    file(WRITE ${listing} "${tests}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${program}_autogen/timestamp)
  endif()
  foreach(t ${tests})
    get_filename_component(n ${t} NAME_WE)
    kepo_add_test(${n} ${program})
  endforeach()
endfunction()
