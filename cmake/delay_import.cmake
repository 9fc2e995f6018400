# Delay-loaded system DLLs for the Windows tree. The main window does not
# need OpenGL, GLU, the wave-out calls or the Save dialog to show; loading
# their DLLs at start (OpenGL brings the whole GL driver in with it) made
# the program's first paint twice as slow as a bare window's. Calls through
# a delay-import library load the DLL on the first call instead.
#
# The delay-import libraries are made at configure time from mingw-w64's
# own import libraries: their symbols give the export list (a .def), and
# binutils' dlltool writes the library (--output-delaylib; -k drops the
# stdcall "@N" from the names looked up in the DLL, as in the import
# libraries).
#
# binutils' ld drops the call stub of an import-library member when only its
# __imp_ pointer is referenced, which a dllimport declaration does; in a
# delay-import library that pointer holds the stub's address until the
# first call, so calls must go to the stub: the Windows tree compiles with
# DECLSPEC_IMPORT empty (each system call goes through a jump in the
# program, as with any undeclared import).

add_compile_definitions(DECLSPEC_IMPORT=)

find_program(DENTOPLEX_DLLTOOL NAMES i686-w64-mingw32-dlltool REQUIRED)
find_program(DENTOPLEX_NM NAMES i686-w64-mingw32-nm REQUIRED)

# dentoplex_delay_import(dll): an interface library `delayed_<dll>` that
# links <dll>.dll delay-loaded.
function(dentoplex_delay_import dll)
  find_library(import_library_${dll} NAMES lib${dll}.a REQUIRED)
  set(import_library "${import_library_${dll}}")
  set(folder "${CMAKE_BINARY_DIR}/delay_import")
  set(def "${folder}/${dll}.def")
  set(library "${folder}/lib${dll}_delayed.a")
  file(MAKE_DIRECTORY "${folder}")
  if(NOT EXISTS "${library}" OR "${import_library}" IS_NEWER_THAN "${library}")
    execute_process(COMMAND "${DENTOPLEX_NM}" "${import_library}"
      OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot read ${import_library}")
    endif()
    # "00000000 I __imp__glBegin@4" names the export glBegin@4.
    string(REGEX MATCHALL "I __imp__[^\n]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE "^I __imp__" "")
    list(REMOVE_DUPLICATES imports)
    list(SORT imports)
    list(JOIN imports "\n" exports)
    file(WRITE "${def}" "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    # Names relative to the folder: dlltool names the library's members
    # and symbols after the output path.
    execute_process(COMMAND "${DENTOPLEX_DLLTOOL}" -k --input-def ${dll}.def
      --output-delaylib lib${dll}_delayed.a --dllname ${dll}.dll
      WORKING_DIRECTORY "${folder}" RESULT_VARIABLE failed)
    if(failed OR NOT EXISTS "${library}")
      message(FATAL_ERROR "dlltool could not write ${library}")
    endif()
  endif()
  add_library(delayed_${dll} INTERFACE)
  target_link_libraries(delayed_${dll} INTERFACE "${library}")
endfunction()

foreach(dll opengl32 glu32 winmm comdlg32)
  dentoplex_delay_import(${dll})
endforeach()
