# Texts the program shows are Windows-1252 bytes. The native trees get them
# with -fexec-charset=CP1252, which clang (Emscripten) lacks: it takes a
# string's bytes as they stand in the source. So the web tree compiles
# Windows-1252 copies of the sources, made in <build tree>/cp1252 (comments
# transliterated where they hold other characters), and includes from there
# first.
set(DENTOPLEX_CP1252_DIR ${CMAKE_BINARY_DIR}/cp1252)

# The project's headers, converted once for every target that reads them:
# a header may hold a string literal too. The converted copy is what the
# compiler reads (and what its dependency file names), so a changed header
# reconverts and rebuilds what includes it.
function(dentoplex_cp1252_copy path)
  file(RELATIVE_PATH relative ${DENTOPLEX_ROOT} ${path})
  set(copy ${DENTOPLEX_CP1252_DIR}/${relative})
  get_filename_component(folder ${copy} DIRECTORY)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND iconv -f UTF-8 -t CP1252//TRANSLIT -o ${copy} ${path}
    DEPENDS ${path}
    COMMENT "Windows-1252 copy of ${relative}"
    VERBATIM)
  set(copy ${copy} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE cp1252_headers CONFIGURE_DEPENDS
     LIST_DIRECTORIES false RELATIVE ${DENTOPLEX_ROOT}
     ${DENTOPLEX_ROOT}/calc/*.h ${DENTOPLEX_ROOT}/riddle/*.h ${DENTOPLEX_ROOT}/display/*.h
     ${DENTOPLEX_ROOT}/music/*.h ${DENTOPLEX_ROOT}/resources/*.h ${DENTOPLEX_ROOT}/web/wasm/*.h)
set(cp1252_header_copies)
foreach(header ${cp1252_headers})
  dentoplex_cp1252_copy(${DENTOPLEX_ROOT}/${header})
  list(APPEND cp1252_header_copies ${copy})
endforeach()
add_custom_target(cp1252_headers DEPENDS ${cp1252_header_copies})

# dentoplex_cp1252_sources(<target>...): each target compiles the
# Windows-1252 copies of its own sources (the list its folder wrote) and
# reads the converted headers before the originals.
function(dentoplex_cp1252_sources)
  foreach(target ${ARGN})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(copies)
    foreach(source ${sources})
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      dentoplex_cp1252_copy(${path})
      list(APPEND copies ${copy})
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${copies})
    target_include_directories(${target} BEFORE PUBLIC ${DENTOPLEX_CP1252_DIR})
    add_dependencies(${target} cp1252_headers)
  endforeach()
endfunction()
