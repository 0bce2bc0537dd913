# The same sources build the same program wherever they and the build tree lie: the compilers
# write the two folders' paths into the debug data and __FILE__ under names of their own, so
# the program's build id, which covers the debug data that the package strips, comes out the
# same too. The build tree's map is given last, which the compilers try first: it may lie
# inside the sources. A debugger finds the sources again with
#   set substitute-path /usr/src/trombix <the sources>
option(TROMBIX_REPRODUCIBLE "Write the source and build folders' paths under fixed names" ON)
if(TROMBIX_REPRODUCIBLE)
  add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=/usr/src/trombix"
                      "-ffile-prefix-map=${CMAKE_BINARY_DIR}=/usr/src/trombix/build")
endif()

# The package's files and archives carry the time of the last commit, not of the build
# (SOURCE_DATE_EPOCH, which CPack honours); a value the caller sets stands. Asked when cpack
# runs, so a commit since the configuring counts.
set(TROMBIX_CPACK_PROJECT_CONFIG ${CMAKE_BINARY_DIR}/TrombixCPackOptions.cmake)
file(WRITE ${TROMBIX_CPACK_PROJECT_CONFIG} "
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C \"${CMAKE_SOURCE_DIR}\" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND epoch MATCHES \"^[0-9]+$\")
    set(ENV{SOURCE_DATE_EPOCH} \${epoch})
  endif()
endif()
")
