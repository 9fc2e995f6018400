# Third-party pieces, all from Debian's packages (none is copied here).

# stb (libstb-dev): header-only, usable from both trees.
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE /usr/include/stb)

# GoogleTest: the packaged library natively; built from Debian's googletest
# sources for the target, so that test programs run under Wine too.
if(DENTOPLEX_WEB)
  # No tests in the web tree: the page's run natively (tests/web).
elseif(DENTOPLEX_TARGET)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
  find_package(Threads REQUIRED)
endif()

# libxmp: Debian's libxmp-dev natively; for the target and the page the
# static library that tools/build-libxmp.sh builds from Debian's source
# package, a core player with the ProTracker loader alone
# (music/libxmp_core/): tools/setup.sh builds the target's, the web tree
# the page's (with its Emscripten cache). Another libxmp (static,
# i686-w64-mingw32, its include/xmp.h and lib/libxmp.a under one folder)
# relinks the program:
#   cmake -DDENTOPLEX_LIBXMP_DIR=/that/folder build/target
add_library(xmp INTERFACE)
if(DENTOPLEX_WEB)
  set(XMP_PREFIX ${DENTOPLEX_DEPS}/libxmp-wasm)
  add_custom_command(
    OUTPUT ${XMP_PREFIX}/lib/libxmp.a ${XMP_PREFIX}/include/xmp.h
    COMMAND ${DENTOPLEX_EM_ENV} ${DENTOPLEX_ROOT}/tools/build-libxmp.sh wasm ${XMP_PREFIX} ${DENTOPLEX_DEPS}/src
    DEPENDS ${DENTOPLEX_ROOT}/tools/build-libxmp.sh
            ${DENTOPLEX_ROOT}/music/libxmp_core/core.mk ${DENTOPLEX_ROOT}/music/libxmp_core/formats.c
    COMMENT "libxmp for WebAssembly"
    VERBATIM)
  add_custom_target(libxmp_wasm DEPENDS ${XMP_PREFIX}/lib/libxmp.a ${XMP_PREFIX}/include/xmp.h)
  add_dependencies(xmp libxmp_wasm)
  target_include_directories(xmp SYSTEM INTERFACE ${XMP_PREFIX}/include)
  # xmp.h includes Emscripten's header inside its extern "C" block, where
  # that header's C++ templates cannot be: it is read first, once.
  target_compile_options(xmp INTERFACE "SHELL:-include emscripten/emscripten.h")
  target_link_libraries(xmp INTERFACE ${XMP_PREFIX}/lib/libxmp.a)
elseif(DENTOPLEX_TARGET)
  set(DENTOPLEX_LIBXMP_DIR ${DENTOPLEX_DEPS}/libxmp-i686 CACHE PATH
      "libxmp for the program: a folder with include/xmp.h and lib/libxmp.a (static, i686-w64-mingw32)")
  set(XMP_PREFIX ${DENTOPLEX_LIBXMP_DIR})
  if(NOT EXISTS ${XMP_PREFIX}/lib/libxmp.a)
    message(FATAL_ERROR "libxmp for the target is missing in ${XMP_PREFIX}: run tools/setup.sh")
  endif()
  target_include_directories(xmp SYSTEM INTERFACE ${XMP_PREFIX}/include)
  target_compile_definitions(xmp INTERFACE BUILDING_STATIC)
  target_link_libraries(xmp INTERFACE ${XMP_PREFIX}/lib/libxmp.a)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBXMP REQUIRED IMPORTED_TARGET libxmp)
  target_link_libraries(xmp INTERFACE PkgConfig::LIBXMP)
endif()

# OpenGL: the mingw import libraries for the target, delay-loaded; natively Mesa's
# off-screen renderer (OSMesa) for the rendering tests.
# The page draws through its own stand-in over WebGL (web/wasm/gl11/).
add_library(gl INTERFACE)
if(DENTOPLEX_TARGET)
  target_link_libraries(gl INTERFACE delayed_opengl32 delayed_glu32)
elseif(NOT DENTOPLEX_WEB)
  pkg_check_modules(OSMESA IMPORTED_TARGET osmesa)
  pkg_check_modules(GLU IMPORTED_TARGET glu)
  if(OSMESA_FOUND AND GLU_FOUND)
    target_link_libraries(gl INTERFACE PkgConfig::OSMESA PkgConfig::GLU)
  endif()
endif()

# Test helper: a target test program runs through the emulator
# (tools/wine/wine-test.sh: Wine on a display and in a prefix of its own, so Wine
# tests run side by side). Labels let people run one kind alone: `unit`
# (portable code, natively or under Wine), `e2e` (the real program driven
# through its windows), `slow` (long checks), and `wine` for everything
# that runs under Wine.
#
# SHARDS n splits a program whose cases each start the program afresh into
# n ctest entries (name_1 ... name_n, GoogleTest's own sharding), so that
# its cases run side by side too.
function(dentoplex_add_gtest name)
  cmake_parse_arguments(T "" "SHARDS;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  set(labels ${T_LABELS})
  if(NOT "e2e" IN_LIST labels AND NOT "slow" IN_LIST labels)
    list(APPEND labels unit)
  endif()
  if(DENTOPLEX_TARGET)
    list(APPEND labels wine)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # ctest starts the costliest first; end-to-end runs take the longest.
  set(cost 1)
  if("e2e" IN_LIST labels OR "slow" IN_LIST labels)
    set(cost 50)
  endif()
  if(NOT T_SHARDS OR T_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT} COST ${cost}
      ENVIRONMENT "DENTOPLEX_TEST_NAME=${name}")
    return()
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    add_test(NAME ${name}_${number} COMMAND ${name})
    set_tests_properties(${name}_${number} PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT} COST ${cost}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index};DENTOPLEX_TEST_NAME=${name}_${number}")
  endforeach()
endfunction()
