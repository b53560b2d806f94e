# Writes a C++ source that places every data file in the binary with the
# assembler's .incbin and lists them in a table the platform's registry reads.
# Called with SOURCE_DIR, OUTPUT and FILES (paths relative to SOURCE_DIR,
# separated by "|").
string(REPLACE "|" ";" FILES "${FILES}")
set(body "// Generated at build time: the embedded data files.\n#include <cstddef>\n#include <cstdint>\n#include \"platform/embedded_files.h\"\n\n")
set(table "")
set(index 0)
foreach(f IN LISTS FILES)
  set(sym "quillora_embedded_${index}")
  string(APPEND body "__asm__(\".section .rodata\\n.balign 16\\n.global ${sym}\\n${sym}:\\n.incbin \\\"${SOURCE_DIR}/${f}\\\"\\n.global ${sym}_end\\n${sym}_end:\\n.byte 0\\n.previous\\n\");\n")
  string(APPEND body "extern \"C\" const uint8_t ${sym}[];\nextern \"C\" const uint8_t ${sym}_end[];\n")
  string(APPEND table "  {\"${f}\", ${sym}, static_cast<size_t>(${sym}_end - ${sym})},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "\nconst TEmbeddedFileEntry EmbeddedFileTable[] = {\n${table}  {nullptr, nullptr, 0}\n};\nconst size_t EmbeddedFileCount = ${index};\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
