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
if(DENTOPLEX_TARGET)
  add_test(NAME geometry_sweep_wine
           COMMAND geometry_sweep Z:${CMAKE_CURRENT_BINARY_DIR}/geometry_sweep.txt)
  set_tests_properties(geometry_sweep_wine PROPERTIES
    LABELS "unit;wine;drawing" FIXTURES_SETUP geometry_sweep_wine)
else()
  add_test(NAME geometry_sweep_native
           COMMAND geometry_sweep ${CMAKE_CURRENT_BINARY_DIR}/geometry_sweep.txt)
  set_tests_properties(geometry_sweep_native PROPERTIES
    LABELS "unit;drawing" FIXTURES_SETUP geometry_sweep_native)
  if(DENTOPLEX_TARGET_BINARY_DIR)
    add_test(NAME geometry_builds_agree
             COMMAND ${CMAKE_COMMAND} -E compare_files
                     ${CMAKE_CURRENT_BINARY_DIR}/geometry_sweep.txt
                     ${DENTOPLEX_TARGET_BINARY_DIR}/tests/drawing/geometry_sweep.txt)
    set_tests_properties(geometry_builds_agree PROPERTIES
      LABELS "unit;drawing" FIXTURES_REQUIRED "geometry_sweep_native;geometry_sweep_wine")
  endif()
endif()
