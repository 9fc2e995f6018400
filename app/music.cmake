# The music layer: included by app/CMakeLists.txt.
#  - music_core (both trees): the libxmp mixer and the schedule of hits that
#    wait to be heard, portable and tested natively;
#  - app_music (target): the wave-out device and the playback thread.
add_library(music_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/music_mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music_sync_schedule.cpp)
target_include_directories(music_core PUBLIC ${DENTOPLEX_ROOT})
target_link_libraries(music_core PUBLIC xmp)

if(DENTOPLEX_TARGET)
  add_library(app_music STATIC ${CMAKE_CURRENT_LIST_DIR}/music_player.cpp)
  target_include_directories(app_music PUBLIC ${DENTOPLEX_ROOT})
  target_link_libraries(app_music PUBLIC music_core winmm)
endif()
