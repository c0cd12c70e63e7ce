# Third-party packages, all from Debian (scripts/deps.sh installs them).
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(PkgConfig REQUIRED)
# Headers in the stb/ include folder, code in -lstb: no *_IMPLEMENTATION defines.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(TIFF REQUIRED)
# JPEG and PNG through the libraries that are fuzzed and kept up continuously.
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)

# ANN has neither pkg-config nor a CMake config.
find_path(ANN_INCLUDE_DIR ANN/ANN.h REQUIRED)
find_library(ANN_LIBRARY ann REQUIRED)
if(NOT TARGET ANN::ANN)
    add_library(ANN::ANN UNKNOWN IMPORTED)
    set_target_properties(ANN::ANN PROPERTIES
        IMPORTED_LOCATION ${ANN_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${ANN_INCLUDE_DIR})
endif()

if(GEMSURF_BUILD_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Widgets OpenGL)
endif()
if(GEMSURF_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    if(GEMSURF_BUILD_GUI)
        find_package(Qt6 REQUIRED COMPONENTS Test)
    endif()
endif()
if(GEMSURF_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
