#!/usr/bin/env bash
# Prints every function the program imports, one DLL!name a line: those of
# its import table, then the delay-loaded ones. dlltool's delay-import
# libraries keep their descriptors out of the PE header's delay-import
# directory, so those are read from the link map beside the program
# (NAME.map), where each member pulled from lib<dll>_delayed.a names the
# function that pulled it.
# usage: program_imports.sh EXE
set -euo pipefail
EXE="$1"
MAP="${EXE%.exe}.map"
[ -f "$MAP" ] || { echo "no link map beside $EXE ($MAP)" >&2; exit 1; }

i686-w64-mingw32-objdump -p "$EXE" |
  awk '/DLL Name:/ {dll = $3; next}
       dll && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ {print dll "!" $3}'
# In the map's first part, a member line, lib<dll>_delayed.a(..._s00010.o),
# then the reference that pulled it in: "   file (glBegin@4)".
awk '/^Archive member included/ {pulled = 1; next}
     pulled && /^[A-Z]/ {exit}
     !pulled {next}
     member {
       if (match($0, /\([^()]+\)$/)) {
         name = substr($0, RSTART + 1, RLENGTH - 2)
         sub(/^_imp__/, "", name); sub(/@[0-9]+$/, "", name)
         print member "!" name
       }
       member = ""
     }
     /_delayed\.a\(.*_s[0-9]+\.o\)$/ {
       dll = $0; sub(/_delayed\.a\(.*/, "", dll); sub(/.*\/lib/, "", dll)
       member = toupper(dll) ".DLL"
     }' "$MAP"
