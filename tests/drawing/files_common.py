"""What the file checks share: the designs from the command line, the
reference writer run into a temporary folder, and the textbook values
each design's files must show."""
import math
import os
import re
import subprocess
import sys
import tempfile


def designs():
    """(name, seven texts) from: writer name t1..t7 name t1..t7 ..."""
    words = sys.argv[2:]
    if len(words) % 8:
        sys.exit("designs come as a name and seven texts each")
    return [(words[k], words[k + 1:k + 8]) for k in range(0, len(words), 8)]


def write(folder, name, texts, fmt):
    """The file's path and the design the writer found: the module and the
    counts, read from the default file name it prints."""
    path = os.path.join(folder, name + "." + fmt)
    result = subprocess.run([sys.argv[1], fmt, path] + list(texts), capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"drawing_writer {fmt} {' '.join(texts)} failed: {result.stderr}")
    match = re.fullmatch(r"engrenages-z(\d+)-z(\d+)-m([0-9.]+)\." + fmt, result.stdout.strip())
    if not match:
        sys.exit(f"unexpected file name {result.stdout!r}")
    return path, textbook(texts, float(match.group(3)), int(match.group(1)), int(match.group(2)))


def textbook(texts, module, z1, z2):
    """The sizes the drawing must show, from the formulas alone."""
    ratio, centre, power, speed, degrees, elastic, safety = (float(t) for t in texts)
    omega = speed * 2 * math.pi / 60
    shear = elastic / (2 * safety)
    gears = []
    for z, w in ((z1, omega), (z2, omega / ratio)):
        pitch = module * z / 2
        bore = math.ceil((16 * power * 1000 / w * 1000 / (math.pi * shear)) ** (1 / 3) - 1e-9)
        gears.append({"teeth": z, "pitch": pitch, "tip": pitch + module, "root": pitch - 1.25 * module,
                      "bore": bore, "capped": bore > 0.6 * 2 * (pitch - 1.25 * module)})
    return {"module": module, "alpha": math.radians(degrees), "centre": module * (z1 + z2) / 2, "gears": gears}


def temporary_folder():
    return tempfile.TemporaryDirectory(prefix="dentoplex-drawing-")


def read_png(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGB or RGBA PNG."""
    import struct
    import zlib
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG kind"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    pixels = [[tuple(row[x * channels:x * channels + 3]) for x in range(width)] for row in rows]
    return width, height, pixels


def reader_environment(home):
    """A HOME and XDG folders of the test's own, so that no reader writes
    its settings into the user's."""
    env = dict(os.environ)
    for variable, sub in (("HOME", ""), ("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                          ("XDG_CACHE_HOME", ".cache"), ("XDG_RUNTIME_DIR", "run")):
        path = os.path.join(home, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[variable] = path
    env["QT_QPA_PLATFORM"] = "offscreen"
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env
