"""The DXF converted to PDF by LibreCAD's command line (no display, its
own HOME), and the PDF's page not blank: both gears' centres and teeth
leave ink."""
import os
import subprocess
import sys

import files_common


def ink_fraction(ppm_path):
    with open(ppm_path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6", "pdftoppm wrote no binary PPM"
    pixels = fields[4]
    dark = sum(1 for k in range(0, len(pixels), 3) if min(pixels[k:k + 3]) < 200)
    return dark / (len(pixels) / 3)


def main():
    failures = []
    with files_common.temporary_folder() as folder:
        env = files_common.reader_environment(os.path.join(folder, "home"))
        for name, texts in files_common.designs():
            dxf_path, _ = files_common.write(folder, name, texts, "dxf")
            out = os.path.join(folder, "pdf")
            os.makedirs(out, exist_ok=True)
            # LibreCAD 2.2 names a lone file's PDF after it, whatever -o says: -t gives the folder.
            run = subprocess.run(["librecad", "dxf2pdf", "-a", "-t", out, dxf_path], env=env, capture_output=True,
                                 text=True, timeout=120)
            pdf = os.path.join(out, name + ".pdf")
            if run.returncode != 0 or not os.path.exists(pdf):
                failures.append(f"{name}: librecad exit {run.returncode}, no {pdf}: {run.stdout} {run.stderr}")
                continue
            subprocess.run(["pdftoppm", "-r", "50", "-singlefile", pdf, os.path.join(folder, name)], check=True)
            ink = ink_fraction(os.path.join(folder, name + ".ppm"))
            # A blank page has none; the gears' outlines and the title block some per cent.
            if not 0.002 < ink < 0.5:
                failures.append(f"{name}: the PDF's page has {ink:.4%} ink")
            else:
                print(f"{name}: LibreCAD's PDF has {ink:.2%} ink")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


main()
