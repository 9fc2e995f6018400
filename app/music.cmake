# The music layer: included by app/CMakeLists.txt. Defines app_music for the
# target (and whatever portable pieces it wants natively).
if(DENTOPLEX_TARGET)
  add_library(app_music STATIC ${CMAKE_CURRENT_LIST_DIR}/music_stub.cpp)
  target_include_directories(app_music PUBLIC ${DENTOPLEX_ROOT})
endif()
