# The settings file's code on POSIX files alone, a library of its own for the list helper: the
# same sources the game builds into its layers, without SDL. Its include root holds only the
# folders these sources reach.
set(store_root ${CMAKE_BINARY_DIR}/layers/trombix_store)
file(MAKE_DIRECTORY ${store_root})
file(MAKE_DIRECTORY ${store_root}/platform)
foreach(folder IN ITEMS highscore platform/services listhelper)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${store_root}/${folder} SYMBOLIC)
endforeach()
add_library(trombix_store STATIC
  src/highscore/ini.cpp src/highscore/ranking.cpp src/highscore/settings.cpp
  src/platform/services/posix_files.cpp src/platform/services/posix_io.cpp)
target_include_directories(trombix_store PUBLIC ${store_root})
target_link_libraries(trombix_store PUBLIC trombix_platform)

add_executable(trombix-list src/listhelper/main.cpp)
target_link_libraries(trombix-list PRIVATE trombix_store)
