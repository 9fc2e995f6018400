#!/usr/bin/python3
"""The release zip as a Windows user opens it: the program of this build,
the read-me in Windows-1252 with CRLF line ends and the version filled in,
the licence and the notices; every member dated alike, with a fixed mode.

usage: check_zip.py ZIP EXE VERSION
"""
import sys
import zipfile

zip_path, exe_path, version = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


with zipfile.ZipFile(zip_path) as zip_file:
    infos = zip_file.infolist()
    names = [info.filename for info in infos]
    for required in ["dentoplex.exe", "LISEZMOI.txt", "LICENSE.txt", "licences/libxmp.txt",
                     "licences/stb.txt", "licences/mingw-w64.txt", "licences/gcc.txt"]:
        check(required in names, f"{required} missing")
    check(len(set(info.date_time for info in infos)) == 1, "members dated differently")
    for info in infos:
        mode = info.external_attr >> 16
        check(mode in (0o100644, 0o100755), f"{info.filename}: mode {oct(mode)}")
    with open(exe_path, "rb") as exe:
        check(zip_file.read("dentoplex.exe") == exe.read(), "the zip's program is not this build's")

    for name in names:
        if not name.endswith(".txt"):
            continue
        data = zip_file.read(name)
        check(b"\n" not in data.replace(b"\r\n", b""), f"{name}: a line end without CR")
        check(data.endswith(b"\r\n"), f"{name}: no line end at the end")
        if name != "LISEZMOI.txt" and not data.isascii():
            check(data.startswith(b"\xef\xbb\xbf"), f"{name}: UTF-8 without a byte-order mark")
            data[3:].decode("utf-8")

    readme = zip_file.read("LISEZMOI.txt")
    check(not readme.startswith(b"\xef\xbb\xbf"), "LISEZMOI.txt: a UTF-8 mark in a Windows-1252 text")
    try:
        text = readme.decode("cp1252")
    except UnicodeDecodeError as error:
        failures.append(f"LISEZMOI.txt is not Windows-1252: {error}")
        text = ""
    check("é" in text and "« Quitter »" in text, "LISEZMOI.txt: accents or the way out missing")
    check(f"version {version}" in text and "@VERSION@" not in text, "LISEZMOI.txt: version not filled in")
    check("Windows Vista" in text, "LISEZMOI.txt: the oldest Windows is not named")
    # libxmp is linked statically (LGPL 2.1): where the source is, and how
    # to relink with another libxmp.
    check(f"dentoplex-{version}-src.tar.gz" in text, "LISEZMOI.txt: the source archive is not named")
    check("-DDENTOPLEX_LIBXMP_DIR=" in text and "LGPL" in text,
          "LISEZMOI.txt: no way to rebuild with another libxmp")

    licence = zip_file.read("licences/gcc.txt").decode("utf-8-sig")
    check("GCC RUNTIME LIBRARY EXCEPTION" in licence, "licences/gcc.txt: no runtime library exception")
    check("winpthreads" in zip_file.read("licences/mingw-w64.txt").decode("utf-8-sig"),
          "licences/mingw-w64.txt: no winpthreads")

for failure in failures:
    print(failure)
print(f"{len(names)} members, {len(failures)} problems")
sys.exit(1 if failures else 0)
