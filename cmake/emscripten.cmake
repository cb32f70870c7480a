# Toolchain of the browser page (preset "web"): emscripten's own CMake
# platform, found through the emcc on PATH, with two things settled for
# every compile and link:
# - EM_CACHE: emscripten keeps the system libraries it builds in a cache;
#   Debian's lies in a system folder, frozen, which other users cannot
#   write. The build keeps its own (built once, on first use, which takes a
#   few minutes), beside its other files.
# - NODE_PATH: emcc runs node scripts that need acorn, which Debian installs
#   as a package of its own, outside node's default search path.
find_program(ORVEXASM_EMCC emcc)
if(NOT ORVEXASM_EMCC)
  message(FATAL_ERROR "emcc not found: install emscripten (Debian: emscripten) for the browser page")
endif()
get_filename_component(emcc_real "${ORVEXASM_EMCC}" REALPATH)
get_filename_component(emscripten_root "${emcc_real}" DIRECTORY)
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

if(NOT ORVEXASM_EM_CACHE)
  set(ORVEXASM_EM_CACHE "${CMAKE_BINARY_DIR}/emcache" CACHE PATH "emscripten's cache of system libraries")
endif()
# try_compile re-reads this file in a folder of its own: it must find the
# same cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVEXASM_EM_CACHE)
set(node_path "/usr/share/nodejs")
if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
  set(node_path "$ENV{NODE_PATH}:${node_path}")
endif()
set(ENV{EM_CACHE} "${ORVEXASM_EM_CACHE}")
set(ENV{EM_FROZEN_CACHE} "")
set(ENV{NODE_PATH} "${node_path}")
set(emscripten_environment "${CMAKE_COMMAND}" -E env "EM_CACHE=${ORVEXASM_EM_CACHE}"
    "EM_FROZEN_CACHE=" "NODE_PATH=${node_path}")
set(CMAKE_C_COMPILER_LAUNCHER ${emscripten_environment})
set(CMAKE_CXX_COMPILER_LAUNCHER ${emscripten_environment})
set(CMAKE_C_LINKER_LAUNCHER ${emscripten_environment})
set(CMAKE_CXX_LINKER_LAUNCHER ${emscripten_environment})
