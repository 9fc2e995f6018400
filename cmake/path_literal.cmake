# dentoplex_path_literal(<variable> <path>): the path as a C string literal
# whose bytes reach the program as the file system spells them. Every file
# is compiled with -fexec-charset=CP1252, which would turn a folder name in
# UTF-8 (~/Mes projets/dentoplex été/) into bytes Linux does not know: the
# native trees get every byte as an escape, which the conversion leaves
# alone. The Windows tree keeps the plain literal: under Wine its ANSI
# calls read Windows-1252 and find the same folder.
function(dentoplex_path_literal variable path)
  if(DENTOPLEX_TARGET)
    set(${variable} "\"${path}\"" PARENT_SCOPE)
  else()
    string(HEX "${path}" hex)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    set(${variable} "\"${escaped}\"" PARENT_SCOPE)
  endif()
endfunction()
