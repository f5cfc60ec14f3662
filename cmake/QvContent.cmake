# Makes the sample content of one build folder (run by the build: cmake -P QvContent.cmake).
#
#   -DGENERATOR=<content generator> -DSOURCE_DIR=<checkout> -DBINARY_DIR=<build folder>
#   -DCOMPILER="<compiler id and version>"
#
# The pictures take the generator seconds (most of it compressing PNG files), and every build
# folder of every clone draws the same ones from the same sources. So each result is kept in a
# cache outside the checkout, keyed by the hash of everything the drawing depends on: the content's
# sources, the generator's and the engine's and development server's code (all of it, not only
# what the generator uses, so nothing it uses is missed), this script, the compiler, the installed
# system packages (cairo, libpng, the fonts, OpenCV) and the fonts fontconfig sees. A miss runs the
# generator and keeps its result; a hit copies it. The cache is $QV_CONTENT_CACHE, else
# $XDG_CACHE_HOME/qorvote/content, else ~/.cache/qorvote/content; QV_CONTENT_CACHE=off draws
# every time, and so does a system without a package database to key on.
cmake_minimum_required(VERSION 3.25)

set(out ${BINARY_DIR}/content-out)
set(camera ${BINARY_DIR}/camera)
set(stage ${BINARY_DIR}/content-stage)
set(kKeep 6)  # results kept, the most recently used

function(qv_generate)
  # The sanitizer builds' generator is instrumented too: it runs with the tests' suppressions
  # (OpenCV's video writer works on TBB's thread pool, which the sanitizer cannot see into).
  set(ENV{TSAN_OPTIONS} "suppressions=${SOURCE_DIR}/scripts/tsan.supp")
  set(ENV{LSAN_OPTIONS} "suppressions=${SOURCE_DIR}/scripts/lsan.supp")
  execute_process(COMMAND ${GENERATOR} ${SOURCE_DIR}/content ${out} ${stage} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "content generator failed (${rc})")
  endif()
endfunction()

# Where the results are kept; empty when there is no cache.
set(cache "$ENV{QV_CONTENT_CACHE}")
if(cache STREQUAL "")
  if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(cache "$ENV{XDG_CACHE_HOME}/qorvote/content")
  elseif(NOT "$ENV{HOME}" STREQUAL "")
    set(cache "$ENV{HOME}/.cache/qorvote/content")
  endif()
elseif(cache MATCHES "^(off|OFF|0|no|NO)$")
  set(cache "")
endif()
if(NOT EXISTS /var/lib/dpkg/status)
  set(cache "")
endif()
if(cache STREQUAL "")
  qv_generate()
  return()
endif()

# The key. Files are named relative to the checkout, so every clone computes the same one.
file(GLOB_RECURSE inputs LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/engine/* ${SOURCE_DIR}/devserver/* ${SOURCE_DIR}/content/generator/*
  ${SOURCE_DIR}/content/static/* ${SOURCE_DIR}/content/data/*)
list(APPEND inputs content/demos/facepaint/face.png content/demos/facepaint/astronaut-selfie.jpg content/CMakeLists.txt cmake/QvContent.cmake)
list(SORT inputs)
set(manifest "compiler ${COMPILER}\n")
foreach(f IN LISTS inputs)
  file(SHA256 ${SOURCE_DIR}/${f} h)
  string(APPEND manifest "${h} ${f}\n")
endforeach()
file(SHA256 /var/lib/dpkg/status h)
string(APPEND manifest "${h} packages\n")
execute_process(COMMAND fc-list OUTPUT_VARIABLE fonts ERROR_QUIET)
string(REPLACE "\n" ";" fonts "${fonts}")
list(SORT fonts)
string(SHA256 h "${fonts}")
string(APPEND manifest "${h} fonts\n")
string(SHA256 key "${manifest}")

set(entry ${cache}/${key})
string(SUBSTRING ${key} 0 12 short)
if(EXISTS ${entry}/complete)
  file(REMOVE_RECURSE ${out} ${camera} ${stage})
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_directory ${entry}/content-out ${out} RESULT_VARIABLE rc1)
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_directory ${entry}/camera ${camera} RESULT_VARIABLE rc2)
  if(rc1 EQUAL 0 AND rc2 EQUAL 0)
    file(TOUCH_NOCREATE ${entry}/complete)
    message(STATUS "content: the pictures and packages of the same sources (${short}), from ${cache}")
    return()
  endif()
  message(STATUS "content: cannot copy ${entry}; drawing them")
endif()

qv_generate()

# Kept under a name of its own first, so that a build reading the cache meanwhile never sees half
# a result; when two builds keep the same result at once, the first one's stays (a folder is never
# renamed over one that holds files).
string(RANDOM LENGTH 8 tag)
set(partial ${cache}/.${key}-${tag})
execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${partial} RESULT_VARIABLE rc)
if(rc EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_directory ${out} ${partial}/content-out RESULT_VARIABLE rc)
endif()
if(rc EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_directory ${camera} ${partial}/camera RESULT_VARIABLE rc)
endif()
if(rc EQUAL 0)
  file(WRITE ${partial}/manifest.txt "${manifest}")
  file(TOUCH ${partial}/complete)
  file(RENAME ${partial} ${entry} RESULT moved)
endif()
if(NOT rc EQUAL 0 OR NOT moved STREQUAL "0")
  file(REMOVE_RECURSE ${partial})
endif()
if(NOT rc EQUAL 0)
  message(STATUS "content: cannot keep the result in ${cache}")
  return()
endif()

# Only the most recently used results stay.
file(GLOB entries LIST_DIRECTORIES true ${cache}/*)
set(dated)
foreach(e IN LISTS entries)
  if(EXISTS ${e}/complete)
    file(TIMESTAMP ${e}/complete t "%Y%m%d%H%M%S" UTC)
    list(APPEND dated "${t}|${e}")
  endif()
endforeach()
list(SORT dated ORDER DESCENDING)
list(LENGTH dated n)
if(n GREATER kKeep)
  list(SUBLIST dated ${kKeep} -1 old)
  foreach(d IN LISTS old)
    string(REGEX REPLACE "^[0-9]+\\|" "" e "${d}")
    file(REMOVE_RECURSE ${e})
  endforeach()
endif()
