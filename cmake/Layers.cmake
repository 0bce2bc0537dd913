# trombix_layer(NAME FOLDERS folder... [LINKS lib...] [PRIVATE_LINKS lib...])
#
# One library of the folders src/<folder>/ (a header-only one when they hold no sources). Its
# include root is a folder of its own in the build tree that holds a link to each of its
# folders, so "<folder>/x.h" resolves for its own folders and, through LINKS, for the layers
# below it, and for nothing else.
function(trombix_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;LINKS;PRIVATE_LINKS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  set(sources)
  foreach(folder IN LISTS L_FOLDERS)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${L_LINKS})
  endif()
endfunction()
