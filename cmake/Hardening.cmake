# Debian's hardening flags (as dpkg-buildflags gives them with hardening=+all minus what needs
# the distribution's own compiler): a stack protector, fortified C library calls, format
# checks, a read-only relocation table bound at start, and position-independent executables.
# The fortified calls need an optimising build, and the sanitizers bring checks of their own.
option(TROMBIX_HARDEN "Build with Debian's hardening flags" ON)
if(TROMBIX_HARDEN)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  if(NOT TROMBIX_SANITIZE)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
