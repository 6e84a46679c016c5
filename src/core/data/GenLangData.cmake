# Turns the table of built-in texts (lines "<number>\t<text>") into a C++
# source that holds it as one string. Run by the build:
#   cmake -DIN=<table> -DOUT=<source> -P GenLangData.cmake
file(READ "${IN}" table)
string(FIND "${table}" ")TXLANG\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw-string delimiter")
endif()
file(WRITE "${OUT}.tmp" "// Generated from ${IN}; do not edit.\nextern const char* const Lang_Default_Data;\nconst char* const Lang_Default_Data = R\"TXLANG(${table})TXLANG\";\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
