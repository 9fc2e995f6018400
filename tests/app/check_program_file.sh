#!/usr/bin/env bash
# The program file: a PE32 GUI program for i386 that imports only Windows'
# own DLLs (everything else is linked in).
set -euo pipefail
EXE="$1"
HEADERS="$(i686-w64-mingw32-objdump -p "$EXE")"
grep -q 'file format pei-i386' <<<"$HEADERS" || { echo "not PE32 i386"; exit 1; }
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$HEADERS" || { echo "not a GUI program"; exit 1; }
ALLOWED='^(KERNEL32|USER32|GDI32|msvcrt|WINMM|COMDLG32|OPENGL32|GLU32|ADVAPI32|SHELL32|COMCTL32|ole32)\.dll$'
# Delay-loaded DLLs included (program_imports.sh).
IMPORTS="$(bash "$(dirname "$0")/program_imports.sh" "$EXE" | cut -d'!' -f1 | sort -u)"
STATUS=0
while read -r dll; do
  if ! grep -Eiq "$ALLOWED" <<<"$dll"; then
    echo "imports a DLL that is not Windows' own: $dll"
    STATUS=1
  fi
done < <(cut -d'!' -f1 <<<"$IMPORTS")
echo "imports: $(tr '\n' ' ' <<<"$IMPORTS")"
exit $STATUS
