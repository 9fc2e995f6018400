# The drawing's files: the sheet's numbers and texts, the title block, the
# same bytes on every call and in both builds, and the files read back by
# real programs (ezdxf, LibreCAD, rsvg-convert).

# The reference writer of the file tests, in both trees: the target tree's
# runs under Wine to show that the i686 build writes the same bytes.
add_executable(drawing_writer drawing_writer.cpp)
target_link_libraries(drawing_writer PRIVATE drawing_core)

if(DENTOPLEX_TARGET)
  set(drawing_tree wine)
else()
  set(drawing_tree native)
endif()
dentoplex_add_gtest(drawing_files_${drawing_tree}
  SOURCES sheet_text_test.cpp title_block_test.cpp drawing_files_test.cpp
  LIBS drawing_core
  LABELS drawing)
# The main window's labels, which the title block must use: read from
# the resource script (a Wine path in the target tree).
set(drawing_path_prefix "")
if(DENTOPLEX_TARGET)
  set(drawing_path_prefix "Z:")
endif()
dentoplex_path_literal(drawing_rc_literal "${drawing_path_prefix}${DENTOPLEX_ROOT}/resources/dentoplex.rc")
target_compile_definitions(drawing_files_${drawing_tree} PRIVATE DENTOPLEX_RC_FILE=${drawing_rc_literal})

# The designs the files are checked with: a name, then the seven input
# texts. The default design; 14.5 degrees (undercut up to 32 teeth); a
# pinion whose bore the root circle caps.
set(drawing_designs
  default 2.4 76.5 3 1500 20 300 2
  angle14_5 2 60 1 1500 14.5 300 2
  capped 3 26 0.5 1000 20 300 2)

# Each file of each design written by this tree's build; the host tree
# compares the target tree's with its own.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/files)
list(LENGTH drawing_designs drawing_design_words)
math(EXPR drawing_last_design "${drawing_design_words} - 8")
foreach(first RANGE 0 ${drawing_last_design} 8)
  list(SUBLIST drawing_designs ${first} 8 design)
  list(POP_FRONT design name)
  foreach(format svg dxf)
    dentoplex_builds_agree(WRITE drawing_file_${name}_${format} AGREE drawing_builds_agree_${name}_${format}
                           FILE files/${name}.${format} LABELS unit drawing
                           COMMAND drawing_writer ${format} @FILE@ ${design})
  endforeach()
endforeach()

# The readers, natively; each runs the writer itself for every design.
if(NOT DENTOPLEX_TARGET)
  foreach(check files_dxf_ezdxf files_dxf_librecad files_svg_render)
    add_test(NAME ${check}
             COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/${check}.py
                     $<TARGET_FILE:drawing_writer> ${drawing_designs})
    set_tests_properties(${check} PROPERTIES LABELS "unit;drawing;files" TIMEOUT 300)
  endforeach()
endif()
