# dentoplex_builds_agree(WRITE <name> AGREE <name> FILE <file> LABELS <labels>
#                        COMMAND <program> <arguments>...)
# The same bytes from the native build and the Windows build: each tree
# runs COMMAND as the test <WRITE>_native or <WRITE>_wine, with the
# argument @FILE@ standing for <file> in its own binary folder (a Wine
# path in the target tree); the host tree's test <AGREE> then compares the
# two files.
function(dentoplex_builds_agree)
  cmake_parse_arguments(A "" "WRITE;AGREE;FILE" "LABELS;COMMAND" ${ARGN})
  set(path ${CMAKE_CURRENT_BINARY_DIR}/${A_FILE})
  if(DENTOPLEX_TARGET)
    set(tree wine)
    set(written "Z:${path}")
    set(labels "${A_LABELS};wine")
  else()
    set(tree native)
    set(written "${path}")
    set(labels "${A_LABELS}")
  endif()
  list(TRANSFORM A_COMMAND REPLACE "^@FILE@$" "${written}")
  add_test(NAME ${A_WRITE}_${tree} COMMAND ${A_COMMAND})
  set_tests_properties(${A_WRITE}_${tree} PROPERTIES LABELS "${labels}" FIXTURES_SETUP ${A_WRITE}_${tree})
  # The target tree's binary folder mirrors the host tree's.
  if(NOT DENTOPLEX_TARGET AND DENTOPLEX_TARGET_BINARY_DIR)
    file(RELATIVE_PATH from_root ${CMAKE_BINARY_DIR} ${path})
    add_test(NAME ${A_AGREE}
             COMMAND ${CMAKE_COMMAND} -E compare_files ${path} ${DENTOPLEX_TARGET_BINARY_DIR}/${from_root})
    set_tests_properties(${A_AGREE} PROPERTIES
      LABELS "${A_LABELS}" FIXTURES_REQUIRED "${A_WRITE}_native;${A_WRITE}_wine")
  endif()
endfunction()
