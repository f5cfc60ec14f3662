# Small helpers so that every area declares itself in a few lines.
#
#   qv_library(<name> DIRS <dir>... [FILES <file>...] [EXCLUDE <file>...] [DEPS <target>...])
#     a static library of every .cpp under the given directories (relative to the caller) and of
#     the listed files, less the excluded ones; include root = the repository root, so headers
#     are included as "engine/core/Ref.h".
#   qv_test(<name> DIRS <dir>... [FILES <f>...] [EXCLUDE <f>...] [DEPS <target>...] [LABELS tsan] [SERIAL]
#           [LIST_AT_TEST])
#     a GoogleTest binary registered with CTest through gtest_discover_tests; label tsan marks the
#     binaries whose threads scripts/test also runs under ThreadSanitizer.

# Warnings fail the build of the project's own targets (never of the libraries' headers, which come
# in as system headers). QV_WARNINGS_AS_ERRORS=OFF lets a newer compiler's new warnings through
# while they are looked at.
option(QV_WARNINGS_AS_ERRORS "Warnings fail the build of the project's own code" ON)
set(QV_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(QV_WARNINGS_AS_ERRORS)
  list(APPEND QV_WARNINGS -Werror)
endif()
# GCC 12 reports impossible overlaps in std::string concatenation at -O2 (a known false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QV_WARNINGS -Wno-restrict)
endif()

# The .cpp files of the caller's DIRS (recursively) and FILES, less its EXCLUDE, into `out`.
macro(qv_sources out)
  set(${out})
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND ${out} ${found})
  endforeach()
  foreach(f IN LISTS ARG_FILES)
    list(APPEND ${out} ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  foreach(f IN LISTS ARG_EXCLUDE)
    # The globbed paths may hold "./": compare by the file's place under this folder.
    string(REGEX REPLACE "([][+.*()^$])" "\\\\\\1" quoted "${f}")
    list(FILTER ${out} EXCLUDE REGEX "/(\\./)?${quoted}$")
  endforeach()
endmacro()

function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;EXCLUDE;DEPS" ${ARGN})
  qv_sources(srcs)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${QV_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(qv_test name)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SERIAL;LIST_AT_TEST" "" "DIRS;FILES;EXCLUDE;DEPS;LABELS" ${ARGN})
  qv_sources(srcs)
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qv_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  set_property(GLOBAL APPEND PROPERTY QV_TEST_TARGETS ${name})
  # LABELS tsan: the binary also runs under ThreadSanitizer in scripts/test.
  # SERIAL: its tests run alone (they drive a display and its input, which a loaded machine delays).
  # Every test carries its binary's name as its label (ctest -L <binary>).
  if("tsan" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY QV_TSAN_TARGETS ${name})
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  # LIST_AT_TEST: its tests are listed when ctest runs, not when it is linked (tests made from the
  # content's files, which change without the binary being rebuilt).
  set(mode POST_BUILD)
  if(ARG_LIST_AT_TEST)
    set(mode PRE_TEST)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${mode}
    PROPERTIES ENVIRONMENT "QV_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS ${name} RUN_SERIAL ${serial})
endfunction()

function(qv_bench name)
  if(NOT QV_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
