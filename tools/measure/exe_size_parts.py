#!/usr/bin/python3
"""What each part of the program weighs, from the linker's map
(build/target/app/dentoplex.map, written at every link): the bytes of the
sections kept in the file (code, constants, data, resources, imports), by
where they come from. Headers and section alignment make up the rest of the
file.

usage: exe_size_parts.py MAP EXE
"""
import os
import re
import sys

# Output sections whose bytes are in the file (.bss and the debug sections
# are not: the program is linked with -s).
IN_FILE = {".text", ".data", ".rdata", ".eh_frame", ".pdata", ".xdata", ".rsrc",
           ".idata", ".CRT", ".tls", ".reloc", ".buildid"}
INPUT = re.compile(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")


def part_of(source):
    path = source.split("(")[0]
    name = os.path.basename(path)
    if name == "libxmp.a":
        return "libxmp"
    # The toolchain's own files: the runtime, and the system DLLs' import
    # thunks.
    if path.startswith("/usr/"):
        if name in ("libopengl32.a", "libglu32.a", "libwinmm.a", "libcomdlg32.a", "libgdi32.a",
                    "libuser32.a", "libkernel32.a", "libadvapi32.a", "libshell32.a"):
            return "imports"
        return "C and C++ runtime"
    return "program"


def main():
    map_path, exe_path = sys.argv[1:3]
    parts = {}
    section = None
    pending = None
    with open(map_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line and not line[0].isspace():
                word = line.split()[0] if line.split() else ""
                section = word if word in IN_FILE else (None if word.startswith(".") else section)
                continue
            if section is None:
                continue
            if pending and re.match(r"^\s+0x", line):
                line = " " + pending + line.rstrip("\n")
                pending = None
            match = INPUT.match(line.rstrip("\n"))
            if not match:
                stripped = line.strip()
                pending = stripped if stripped.startswith(".") and len(stripped.split()) == 1 else None
                continue
            size = int(match.group(3), 16)
            if size == 0:
                continue
            source = match.group(4).strip()
            if source.startswith("*") or source.startswith("LONG") or source.startswith("PROVIDE"):
                continue
            if section == ".reloc":
                part = "relocations"
            elif section == ".rsrc":
                part = "resources"
            elif section == ".idata":
                part = "imports"
            else:
                part = part_of(source)
            parts[part] = parts.get(part, 0) + size
    total = os.path.getsize(exe_path)
    counted = sum(parts.values())
    order = ["program", "libxmp", "C and C++ runtime", "resources", "imports", "relocations"]
    for part in order + sorted(set(parts) - set(order)):
        if part in parts:
            print(f"{part:<28}{parts[part]:>9}")
    print(f"{'headers and alignment':<28}{total - counted:>9}")
    print(f"{'file':<28}{total:>9}")


if __name__ == "__main__":
    main()
