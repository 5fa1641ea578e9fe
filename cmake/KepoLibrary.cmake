# kepo_add_library(name DEPS ...)
# One static library per source folder, made of every .cpp/.h in it, so that
# adding a file to a folder needs no edit of a shared list.
function(kepo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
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

# kepo_add_folder_tests(LIBS ...)
# The tst_*.cpp files of the calling folder are built into one program,
# kepo_tests_<folder>, and each file is one CTest test, run as
# `kepo_tests_<folder> tst_x` (tests/support/TestPrograms.h). One program
# per folder instead of one per file saves a link, a moc run and a
# precompiled header for every test.
function(kepo_add_folder_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(program kepo_tests_${folder})
  add_executable(${program} ${tests} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${program} PRIVATE Qt6::Test kepo_testsupport ${ARG_LIBS})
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
  kepo_use_pch(${program} TESTS)
  # Test code is compiled without optimization: it runs once per test, and
  # optimizing it took most of the build's time. The code under test keeps
  # the build type's flags.
  target_compile_options(${program} PRIVATE $<$<CXX_COMPILER_ID:GNU,Clang>:-O0>)
  foreach(t ${tests})
    get_filename_component(n ${t} NAME_WE)
    kepo_add_test(${n} ${program})
  endforeach()
endfunction()
