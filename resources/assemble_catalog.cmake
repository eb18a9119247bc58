# Concatenates the catalog header and the unit fragments of one language.
# Run with -P: without a version of its own the script would run under the
# oldest policies and warn about every "@LANG@" it replaces.
cmake_minimum_required(VERSION 3.25)
file(READ ${HEADER} text)
string(REPLACE "@LANG@" "${LANG}" text "${text}")
foreach(f ${FRAGMENTS})
  file(READ ${f} part)
  string(APPEND text "\n${part}")
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
