# Concatenates the catalog header and the unit fragments of one language.
file(READ ${HEADER} text)
string(REPLACE "@LANG@" "${LANG}" text "${text}")
foreach(f ${FRAGMENTS})
  file(READ ${f} part)
  string(APPEND text "\n${part}")
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
