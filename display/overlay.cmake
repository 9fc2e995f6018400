# The overlay (logo, scroller, textures, glyph table): included by
# display/CMakeLists.txt. Defines overlay_core (portable) and, in both trees
# where OpenGL is available, overlay_gl.
add_library(overlay_gl STATIC ${CMAKE_CURRENT_LIST_DIR}/overlay_stub.cpp)
target_include_directories(overlay_gl PUBLIC ${DENTOPLEX_ROOT})
target_link_libraries(overlay_gl PUBLIC display_core gl)
