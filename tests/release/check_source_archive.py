#!/usr/bin/python3
"""The release's source archive is the commit's tree, whole and nothing
else: every file of the commit under dentoplex-<version>/ with its bytes
and its mode, every member dated from the commit, a gzip header without
a name or a time; and SHA256SUMS lists it beside the zip, with libxmp's
source package after them.

usage: check_source_archive.py DIST_FOLDER CLONE COMMIT VERSION
"""
import gzip
import os
import subprocess
import sys
import tarfile

dist, clone, commit, version = sys.argv[1:5]
archive = os.path.join(dist, f"dentoplex-{version}-src.tar.gz")
failures = []


def git(*args):
    return subprocess.run(["git", "-C", clone, *args], check=True, capture_output=True).stdout


def check(condition, message):
    if not condition:
        failures.append(message)


with open(archive, "rb") as f:
    header = f.read(10)
check(header[:3] == b"\x1f\x8b\x08", "not a gzip file")
check(header[3] & 0x08 == 0, "gzip header holds a file name")
check(header[4:8] == b"\0\0\0\0", "gzip header holds a time")

commit_time = int(git("log", "-1", "--format=%ct", commit))
tree = {}
for line in git("ls-tree", "-r", "-z", commit).split(b"\0"):
    if line:
        meta, path = line.split(b"\t", 1)
        mode, kind, blob = meta.split()
        tree[path.decode()] = (mode.decode(), blob.decode())

prefix = f"dentoplex-{version}/"
seen = set()
with tarfile.open(archive, "r:gz") as tar:
    for member in tar.getmembers():
        check(member.name.startswith(prefix) or member.name in (prefix.rstrip("/"), "pax_global_header"),
              f"{member.name}: outside {prefix}")
        check(member.mtime == commit_time, f"{member.name}: dated {member.mtime}, not {commit_time}")
        if not member.isfile() or not member.name.startswith(prefix):
            continue
        path = member.name[len(prefix):]
        seen.add(path)
        if path not in tree:
            failures.append(f"{path}: not in the commit")
            continue
        mode, blob = tree[path]
        check(tar.extractfile(member).read() == git("cat-file", "blob", blob), f"{path}: other bytes")
        check((member.mode & 0o111 != 0) == (mode == "100755"), f"{path}: mode {oct(member.mode)}, {mode} in git")
missing = sorted(set(p for p, (mode, _) in tree.items() if mode != "120000") - seen)
check(not missing, f"{len(missing)} files of the commit missing, first {missing[:3]}")

with open(os.path.join(dist, "SHA256SUMS")) as f:
    listed = [line.split()[1].lstrip("*") for line in f if line.strip()]
check(listed[:2] == [f"dentoplex-{version}-win32.zip", f"dentoplex-{version}-src.tar.gz"],
      f"SHA256SUMS lists {listed}")
# Then libxmp's source package, as the build unpacks it: its .dsc first and
# the files it names.
libxmp = listed[2:]
check(len(libxmp) >= 2 and libxmp[0].startswith("libxmp-source/libxmp_") and libxmp[0].endswith(".dsc")
      and any(name.endswith(".orig.tar.gz") for name in libxmp),
      f"SHA256SUMS lists no libxmp source package: {listed}")

for failure in failures:
    print(failure)
print(f"{len(seen)} files, {len(failures)} problems")
sys.exit(1 if failures else 0)
