# How the program's own code is compiled in the target tree and the web
# tree. Each folder of the program calls dentoplex_program_code() at the
# end of its CMakeLists.txt, once its targets exist, and says there what it
# is optimised for (in the target tree).
#
# The web tree compiles every target of the folder from Windows-1252
# copies of its sources (cmake/cp1252_sources.cmake).
#
# The program neither throws nor unwinds, so it needs no exception tables;
# its function-local statics are all first reached on the window thread (the
# music thread has none), so they need no lock, which would link the C++
# runtime's thread and exception machinery.
#
#   dentoplex_program_code([FOR_SIZE])
# FOR_SIZE: -Os for every target of the folder (code where speed does not
# matter); without it the tree's -O2 stays. A folder built for speed names
# its start-up-only sources itself (set_source_files_properties ... -Os).
function(dentoplex_program_code)
  if(NOT DENTOPLEX_TARGET AND NOT DENTOPLEX_WEB)
    return()
  endif()
  cmake_parse_arguments(P "FOR_SIZE" "" "" ${ARGN})
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    if(DENTOPLEX_WEB)
      dentoplex_cp1252_sources(${target})
      continue()
    endif()
    target_compile_options(${target} PRIVATE
      $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-threadsafe-statics>
      -fno-asynchronous-unwind-tables -fno-unwind-tables)
    if(P_FOR_SIZE)
      target_compile_options(${target} PRIVATE -Os)
    endif()
  endforeach()
endfunction()
