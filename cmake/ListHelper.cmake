# The list helper: the program that alone writes the shared list. It links the settings file's
# library (trombix_store) and nothing else: no SDL, no X, nothing that reads the environment.
add_executable(trombix-list src/listhelper/main.cpp)
target_link_libraries(trombix-list PRIVATE trombix_store)
