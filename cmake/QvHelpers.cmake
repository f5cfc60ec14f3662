# Small helpers so that every area declares itself in a few lines.
#
#   qv_library(<name> DIRS <dir>... [FILES <file>...] [EXCLUDE <file>...] [DEPS <target>...])
#     a static library of every .cpp under the given directories (relative to the caller) and of
#     the listed files, less the excluded ones; include root = the repository root, so headers
#     are included as "engine/core/Ref.h".
#   qv_path_constants(<library> <namespace> <name> <path> [<name> <path>]...)
#     a small library of `const char* const <name> = "<path>"` in <namespace>: the checkout's and
#     the build folder's paths are compiled there alone, so that every other unit is the same in
#     every clone and hits a compiler cache filled by another (a unit holding a path is compiled
#     again in each clone). The user declares `extern const char* const <name>;`.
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

# Batched compilation: each target's own .cpp files are compiled a few at a time through generated
# units that include them, which parses the shared headers once per batch instead of once per file
# (most of a cold build). The generated units name the files relative to the checkout, so two clones
# still share the compiler cache. Files with options of their own are compiled alone, and so is a
# file whose file-local names clash with another's (source property SKIP_UNITY_BUILD_INCLUSION); a
# target whose files each keep a table of the same names has target property QV_UNITY OFF.
option(QV_UNITY "Compile each target's sources in batches" ON)
set(QV_UNITY_BATCH 8 CACHE STRING "Source files per batch")
function(qv_unity target)
  if(NOT QV_UNITY)
    return()
  endif()
  get_target_property(wanted ${target} QV_UNITY)
  if(NOT wanted AND NOT wanted STREQUAL "wanted-NOTFOUND")
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(src_dir ${target} SOURCE_DIR)
  set(batch)
  set(n 0)
  set(index 0)
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${src_dir}/${src}")
    endif()
    cmake_path(NORMAL_PATH src)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${src}" NORMALIZE inside)
    if(NOT inside)
      continue()
    endif()
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    set(own)
    foreach(prop SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(v ${src} DIRECTORY ${src_dir} ${prop})
      if(v)
        set(own 1)
      endif()
    endforeach()
    if(own)
      continue()
    endif()
    list(APPEND batch ${rel})
    math(EXPR n "${n} + 1")
    if(n EQUAL QV_UNITY_BATCH)
      _qv_unity_write(${target} ${index} "${batch}" "${src_dir}")
      math(EXPR index "${index} + 1")
      set(batch)
      set(n 0)
    endif()
  endforeach()
  if(n GREATER 1)
    _qv_unity_write(${target} ${index} "${batch}" "${src_dir}")
  endif()
endfunction()
function(_qv_unity_write target index files src_dir)
  set(content "")
  foreach(f IN LISTS files)
    string(APPEND content "#include \"${f}\"\n")
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${f} DIRECTORY ${src_dir} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  set(out ${CMAKE_BINARY_DIR}/unity/${target}_${index}.cpp)
  # Rewritten only when its list changes, so an unchanged batch is not rebuilt.
  file(CONFIGURE OUTPUT ${out} CONTENT "${content}" @ONLY)
  target_sources(${target} PRIVATE ${out})
  # GCC takes every included file for a header and flags the file's own local types used in its
  # classes (a concern for headers shared between units, not for one .cpp).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${out} DIRECTORY ${src_dir} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
endfunction()

function(qv_path_constants lib ns)
  set(content "namespace ${ns} {\n")
  set(rest ${ARGN})
  while(rest)
    list(POP_FRONT rest name value)
    string(APPEND content "extern const char* const ${name};\nconst char* const ${name} = \"${value}\";\n")
  endwhile()
  string(APPEND content "}  // namespace ${ns}\n")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${lib}.cpp CONTENT "${content}" @ONLY)
  add_library(${lib} STATIC ${CMAKE_CURRENT_BINARY_DIR}/${lib}.cpp)
  target_compile_options(${lib} PRIVATE ${QV_WARNINGS})
endfunction()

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
    cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_unity [[${name}]])")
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
  cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_unity [[${name}]])")
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qv_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET qv_test_pch)
    target_precompile_headers(${name} REUSE_FROM qv_test_pch)
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_TEST_TARGETS ${name})
  # Face tracking loads the face models' prepared form, made once per build folder.
  if(TARGET qorvote_face_models)
    add_dependencies(${name} qorvote_face_models)
  endif()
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
