# Every library comes from the system (scripts/setup installs the Debian packages);
# nothing is downloaded at build time.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(simdjson REQUIRED)
find_package(pugixml REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
if(QV_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft freetype2 fontconfig)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(BROTLIENC REQUIRED IMPORTED_TARGET libbrotlienc)

# Face tracking: dlib (HOG frontal face detector, 68-point shape predictor; the model file is
# Debian's libdlib-data, read at run time).
find_package(dlib REQUIRED)
# Camera input and picture work: only the OpenCV parts used (core, imgproc, videoio). Debian's
# per-module packages ship no CMake package file, so the libraries are found one by one.
find_path(QV_OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
foreach(part core imgproc videoio)
  find_library(QV_OPENCV_${part}_LIBRARY opencv_${part} REQUIRED)
  add_library(QvOpenCV::${part} UNKNOWN IMPORTED)
  set_target_properties(QvOpenCV::${part} PROPERTIES
    IMPORTED_LOCATION ${QV_OPENCV_${part}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${QV_OPENCV_INCLUDE_DIR})
endforeach()
set_property(TARGET QvOpenCV::imgproc APPEND PROPERTY INTERFACE_LINK_LIBRARIES QvOpenCV::core)
set_property(TARGET QvOpenCV::videoio APPEND PROPERTY INTERFACE_LINK_LIBRARIES QvOpenCV::imgproc)
# The desktop window.
find_package(SDL2 REQUIRED)
