# The web tree's toolchain: Debian's Emscripten, with its system-library
# cache in the build tree.
#
# Debian keeps Emscripten's cache under /usr, frozen: ours is
# <build tree>/emcache, seeded from Debian's prebuilt one (which also holds
# the structure layouts this Emscripten cannot regenerate), and takes
# whatever variant a link needs on top. Emscripten's optimiser needs acorn,
# which Debian installs for its own node; a node from elsewhere finds it
# through NODE_PATH.
if(NOT DENTOPLEX_EM_CACHE)
  set(DENTOPLEX_EM_CACHE ${CMAKE_BINARY_DIR}/emcache)
endif()
if(NOT EXISTS ${DENTOPLEX_EM_CACHE}/sysroot/lib/wasm32-emscripten/struct_info.json)
  file(MAKE_DIRECTORY ${DENTOPLEX_EM_CACHE})
  file(COPY /usr/share/emscripten/cache/ DESTINATION ${DENTOPLEX_EM_CACHE})
endif()
set(node_path "$ENV{NODE_PATH}")
if(NOT node_path MATCHES "(^|:)/usr/share/nodejs(:|$)")
  string(JOIN : node_path ${node_path} /usr/share/nodejs)
endif()
# Every Emscripten tool the build runs (compiler, linker, the libxmp build,
# em-config below) runs in this environment.
set(DENTOPLEX_EM_ENV ${CMAKE_COMMAND} -E env EM_CACHE=${DENTOPLEX_EM_CACHE} EM_FROZEN_CACHE= NODE_PATH=${node_path})
set(ENV{EM_CACHE} ${DENTOPLEX_EM_CACHE})
set(ENV{EM_FROZEN_CACHE} "")
set(ENV{NODE_PATH} ${node_path})
set(CMAKE_C_COMPILER_LAUNCHER ${DENTOPLEX_EM_ENV})
set(CMAKE_CXX_COMPILER_LAUNCHER ${DENTOPLEX_EM_ENV})
set(CMAKE_C_LINKER_LAUNCHER ${DENTOPLEX_EM_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${DENTOPLEX_EM_ENV})

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
