# The overlay (logo, scroller, textures, glyph table): included by
# display/CMakeLists.txt.
#  - overlay_core: portable, in both trees: the DDS/DXT1 and PNG decoding,
#    the pixel work of the texture loader, the scroller text, the glyph
#    table and the layout maths;
#  - overlay_gl: the texture upload and the two drawing passes, wherever
#    OpenGL is available (opengl32 in the target tree, OSMesa natively).
#    load_overlay_textures needs find_data_resource
#    (resources/resource_data.h): the program links resources' own; native
#    tests bring theirs.
set(OVERLAY_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(overlay_core STATIC
  ${OVERLAY_DIR}/dds_dxt1.cpp
  ${OVERLAY_DIR}/texture_image.cpp
  ${OVERLAY_DIR}/scroller_text.cpp
  ${OVERLAY_DIR}/glyph_table.cpp
  ${OVERLAY_DIR}/overlay_layout.cpp
  ${OVERLAY_DIR}/frame_plan.cpp)
target_include_directories(overlay_core PUBLIC ${DENTOPLEX_ROOT})
target_link_libraries(overlay_core PUBLIC display_core PRIVATE stb)

if(DENTOPLEX_TARGET OR (OSMESA_FOUND AND GLU_FOUND))
  add_library(overlay_gl STATIC
    ${OVERLAY_DIR}/texture_loader.cpp
    ${OVERLAY_DIR}/overlay_textures.cpp
    ${OVERLAY_DIR}/overlay_logo.cpp
    ${OVERLAY_DIR}/overlay_scroller.cpp)
  target_include_directories(overlay_gl PUBLIC ${DENTOPLEX_ROOT})
  target_link_libraries(overlay_gl PUBLIC overlay_core display_core gl)
endif()
