# Joins translation files into one: cmake -DOUTPUT=file -DINPUTS=a|b|c -P JoinTexts.cmake
string(REPLACE "|" ";" inputs "${INPUTS}")
set(joined "")
foreach(input IN LISTS inputs)
  file(READ ${input} text)
  string(APPEND joined "# ---- ${input}\n${text}\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "${joined}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
