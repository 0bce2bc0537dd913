# Turns every file below an assets folder into a table of (resource name, bytes)
# linked into the program, so the installed game is a single file. The resource
# name is the path below the folder without its extension, e.g. "o1" or
# "form1/hebel". The bytes are pulled in with the assembler's .incbin, which is
# fast for large files and keeps the generated sources tiny.
function(trombix_embed_assets target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*)
  list(FILTER files EXCLUDE REGEX "(^|/)\\.")
  list(FILTER files EXCLUDE REGEX "\\.(md|txt)$")
  list(SORT files)
  set(asm "")
  set(decls "")
  set(rows "")
  set(deps "")
  set(i 0)
  foreach(f IN LISTS files)
    get_filename_component(d ${f} DIRECTORY)
    get_filename_component(n ${f} NAME_WE)
    if(d)
      set(name "${d}/${n}")
    else()
      set(name "${n}")
    endif()
    string(APPEND asm "  .section .rodata.trombix_res_${i},\"a\"\n  .balign 16\n  .global trombix_res_${i}\ntrombix_res_${i}:\n  .incbin \"${dir}/${f}\"\n  .global trombix_res_${i}_end\ntrombix_res_${i}_end:\n  .byte 0\n")
    string(APPEND decls "extern const unsigned char trombix_res_${i}[];\nextern const unsigned char trombix_res_${i}_end[];\n")
    string(APPEND rows "  {\"${name}\", trombix_res_${i}, trombix_res_${i}_end},\n")
    list(APPEND deps ${dir}/${f})
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND asm "  .section .note.GNU-stack,\"\",@progbits\n")
  set(out ${CMAKE_BINARY_DIR}/generated)
  file(CONFIGURE OUTPUT ${out}/assets.S CONTENT "${asm}")
  file(CONFIGURE OUTPUT ${out}/assets_table.cpp CONTENT
"// Generated at configure time from the assets folder.
#include \"base/resource_table.h\"
extern \"C\" {
${decls}}
namespace trombix {
const ResourceEntry kResourceTable[] = {
${rows}  {nullptr, nullptr, nullptr}};
}  // namespace trombix
")
  set_source_files_properties(${out}/assets.S PROPERTIES OBJECT_DEPENDS "${deps}")
  add_library(${target} STATIC ${out}/assets.S ${out}/assets_table.cpp)
endfunction()
