# The drawing's geometry: its maths against the C library's, the tooth
# against the involute and the rack rolled past it, the traced outline,
# the pair in mesh. The maths test runs in both trees; the sweep proves
# the two builds give the same bits.
if(DENTOPLEX_TARGET)
  set(geometry_tree wine)
else()
  set(geometry_tree native)
endif()
dentoplex_add_gtest(exact_maths_units_${geometry_tree}
  SOURCES exact_maths_test.cpp
  LIBS drawing_core
  LABELS drawing)

if(NOT DENTOPLEX_TARGET)
  dentoplex_add_gtest(geometry_tooth SOURCES geometry_tooth_test.cpp LIBS drawing_core LABELS drawing)
  dentoplex_add_gtest(geometry_pair SOURCES geometry_pair_test.cpp LIBS drawing_core LABELS drawing)
  dentoplex_add_gtest(outline_trace SOURCES outline_test.cpp LIBS drawing_core LABELS drawing)
endif()

add_executable(geometry_sweep geometry_sweep.cpp)
target_link_libraries(geometry_sweep PRIVATE drawing_core)
dentoplex_builds_agree(WRITE geometry_sweep AGREE geometry_builds_agree FILE geometry_sweep.txt
                       LABELS unit drawing COMMAND geometry_sweep @FILE@)
