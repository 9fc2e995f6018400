#!/usr/bin/python3
"""Writes the release zip: the program, its French read-me, its licence and
the licence notices of everything linked into it, taken from the texts that
Debian's packages ship.

The zip is reproducible: members in a fixed order, each dated with the given
time (the last commit's), with fixed modes, compressed by Python's zlib.
Texts get Windows line ends so that Notepad shows them as they are meant:
the read-me in Windows-1252, the others in UTF-8 marked with a byte-order mark
when they are not plain ASCII.

usage: make_release_zip.py --exe EXE --root SOURCE_TREE --version V
                           --epoch SECONDS --output ZIP
"""
import argparse
import sys
import time
import zipfile

# (name in the zip, source, kind). A source starting with '/' is a file of
# the build machine; otherwise it is relative to the source tree.
CONTENTS = [
    ("dentoplex.exe", None, "program"),
    ("LISEZMOI.txt", "release/LISEZMOI.txt", "readme"),
    ("LICENSE.txt", "LICENSE", "text"),
    # libxmp (the module player)
    ("licences/libxmp.txt", "/usr/share/doc/libxmp4/copyright", "text"),
    ("licences/LGPL-2.1.txt", "/usr/share/common-licenses/LGPL-2.1", "text"),
    # stb_image (the PNG decoder)
    ("licences/stb.txt", "/usr/share/doc/libstb-dev/copyright", "text"),
    # the mingw-w64 runtime and winpthreads
    ("licences/mingw-w64.txt", "/usr/share/doc/mingw-w64-common/copyright", "text"),
    # libgcc and libstdc++, with the GCC Runtime Library Exception
    ("licences/gcc.txt", "/usr/share/doc/gcc-mingw-w64-base/copyright", "text"),
    ("licences/GPL-3.txt", "/usr/share/common-licenses/GPL-3", "text"),
]

# Zip times are local times without a zone, from 1980 on.
DOS_EPOCH = 315532800


def windows_lines(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def member_bytes(kind, path, version):
    with open(path, "rb") as f:
        data = f.read()
    if kind == "program":
        return data
    text = data.decode("utf-8")
    if kind == "readme":
        return windows_lines(text.replace("@VERSION@", version)).encode("cp1252")
    text = windows_lines(text)
    if text.isascii():
        return text.encode("ascii")
    return b"\xef\xbb\xbf" + text.encode("utf-8")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--epoch", required=True, type=int)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    stamp = time.gmtime(max(args.epoch, DOS_EPOCH))[:6]
    with zipfile.ZipFile(args.output, "w") as zip_file:
        for name, source, kind in CONTENTS:
            path = args.exe if kind == "program" else source
            if not path.startswith("/"):
                path = f"{args.root}/{path}"
            try:
                data = member_bytes(kind, path, args.version)
            except OSError as error:
                sys.exit(f"make_release_zip: {name}: {error}")
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so that the modes below hold
            info.external_attr = (0o100755 if kind == "program" else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            zip_file.writestr(info, data, compresslevel=9)


if __name__ == "__main__":
    main()
