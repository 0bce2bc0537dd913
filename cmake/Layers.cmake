# trombix_layer(NAME [FOLDERS folder...] [FILES folder/name...] [LINKS lib...] [PRIVATE_LINKS lib...])
#
# One library of the folders src/<folder>/ and of the single sources src/<folder>/<name>.cpp (a
# header-only one when they hold no sources). Its include root is a folder of its own in the
# build tree that holds, under each of its folders' paths, a link to each file of that folder
# (not to the folders nested in it, which are layers of their own) and, for each single source,
# a link to its header alone, so "<folder>/x.h" resolves for what is its own and, through LINKS,
# for the layers below it, and for nothing else. A source belongs to the first layer that names
# it: a folder leaves out the sources that a layer before it took one by one, so that each is
# compiled once.
function(trombix_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;FILES;LINKS;PRIVATE_LINKS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  # A root of an older build held links to whole folders: writing file links through them
  # would write into the sources. Such a root is made anew (removing a link leaves its target).
  if(EXISTS ${root} AND NOT EXISTS ${root}/.file-links)
    file(REMOVE_RECURSE ${root})
  endif()
  file(MAKE_DIRECTORY ${root})
  file(TOUCH ${root}/.file-links)
  get_property(taken GLOBAL PROPERTY TROMBIX_LAYER_SOURCES)
  set(sources)
  foreach(file IN LISTS L_FILES)
    get_filename_component(folder ${file} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${file}.h ${root}/${file}.h SYMBOLIC)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/src/${file}.cpp)
  endforeach()
  foreach(folder IN LISTS L_FOLDERS)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*)
    foreach(path IN LISTS files)
      get_filename_component(entry ${path} NAME)
      file(CREATE_LINK ${path} ${root}/${folder}/${entry} SYMBOLIC)
    endforeach()
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    if(taken)
      list(REMOVE_ITEM found ${taken})
    endif()
    list(APPEND sources ${found})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TROMBIX_LAYER_SOURCES ${sources})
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

# trombix_fence(TARGET)
#
# Refuses SDL and X headers to the sources of TARGET. The include roots keep out every header
# of ours that a layer may not see, but the system's own folder is open to all, so
# <SDL2/SDL.h> and <X11/Xlib.h> would resolve anywhere; a folder searched before it holds, under
# each such name, a header that stops the compile with a plain message.
function(trombix_fence target)
  set(fence ${CMAKE_BINARY_DIR}/layers/fence)
  if(NOT EXISTS ${fence}/SDL2/SDL.h)
    set(stop "#error \"the rules never include SDL or X: what they need of the screen goes through their view\"\n")
    foreach(dir IN LISTS SDL2_INCLUDE_DIRS)
      file(GLOB headers ${dir}/SDL*.h)
      foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        file(WRITE ${fence}/SDL2/${name} "${stop}")
        file(WRITE ${fence}/${name} "${stop}")
      endforeach()
    endforeach()
    find_path(TROMBIX_XLIB_ROOT X11/Xlib.h)
    file(GLOB headers ${TROMBIX_XLIB_ROOT}/X11/*.h ${TROMBIX_XLIB_ROOT}/X11/extensions/*.h)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH name ${TROMBIX_XLIB_ROOT} ${header})
      file(WRITE ${fence}/${name} "${stop}")
    endforeach()
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${fence})
endfunction()
