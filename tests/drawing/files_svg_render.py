"""The SVG parsed as XML (well-formed, its size in millimetres that of its
viewBox) and rendered by rsvg-convert at 10 pixels a millimetre: the
picture has the sheet's true size, each bore is a hole, the gears' bodies
and teeth are shaded and the paper beyond the teeth is bare."""
import math
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import files_common

SVG = "{http://www.w3.org/2000/svg}"
PIXELS_PER_MM = 10
PAPER = (255, 255, 255)


def main():
    failures = []
    with files_common.temporary_folder() as folder:
        for name, texts in files_common.designs():
            path, design = files_common.write(folder, name, texts, "svg")

            def expect(condition, what):
                if not condition:
                    failures.append(f"{name}: {what}")

            root = ElementTree.parse(path).getroot()
            box = [float(v) for v in root.get("viewBox").split()]
            expect(root.get("width") == f"{box[2]:g}mm" and root.get("height") == f"{box[3]:g}mm" and box[:2] == [0, 0],
                   f"size {root.get('width')} x {root.get('height')}, viewBox {box}")
            expect(root.find(SVG + "title") is not None and "Plan des engrenages" in root.find(SVG + "title").text,
                   "no title")
            png = os.path.join(folder, name + ".png")
            subprocess.run(["rsvg-convert", "-d", str(25.4 * PIXELS_PER_MM), "-p", str(25.4 * PIXELS_PER_MM),
                            "-o", png, path], check=True)
            width, height, pixels = files_common.read_png(png)
            expect((width, height) == (round(box[2] * PIXELS_PER_MM), round(box[3] * PIXELS_PER_MM)),
                   f"picture {width} x {height} px for {box[2]} x {box[3]} mm")

            def pixel(x, y):
                return pixels[int(y * PIXELS_PER_MM)][int(x * PIXELS_PER_MM)]

            groups = {g.get("id"): g for g in root.iter(SVG + "g") if g.get("id")}
            centres = []
            for k, (outline, bore_layer) in enumerate((("PIGNON_CONTOUR", "PIGNON_ALESAGE"),
                                                       ("ROUE_CONTOUR", "ROUE_ALESAGE"))):
                circle = groups[bore_layer].find(SVG + "circle")
                cx, cy, r = (float(circle.get(a)) for a in ("cx", "cy", "r"))
                centres.append((cx, cy))
                gear = design["gears"][k]
                diagonal = math.sqrt(0.5)
                inside_bore = pixel(cx + diagonal * r / 2, cy + diagonal * r / 2)
                expect(inside_bore == PAPER, f"{bore_layer}: inside the bore is {inside_bore}, not paper")
                body = (r + gear["root"]) / 2
                in_body = pixel(cx + diagonal * body, cy - diagonal * body)
                expect(in_body != PAPER, f"{outline}: the gear's body is bare at {body} mm from its centre")
            for k, outline in enumerate(("PIGNON_CONTOUR", "ROUE_CONTOUR")):
                d = groups[outline].find(SVG + "path").get("d")
                numbers = [float(n) for n in d[1:d.index("Z")].replace("L", " ").split()]
                points = list(zip(numbers[0::2], numbers[1::2]))
                cx, cy = centres[k]
                other = centres[1 - k]
                # The tooth tip furthest from the other gear: nothing of the other gear beside it.
                tip = max(points, key=lambda p: math.hypot(p[0] - cx, p[1] - cy) + math.hypot(p[0] - other[0],
                                                                                               p[1] - other[1]))
                along = math.hypot(tip[0] - cx, tip[1] - cy)
                ux, uy = (tip[0] - cx) / along, (tip[1] - cy) / along
                m = design["module"]
                in_tooth = pixel(tip[0] - ux * 0.6 * m, tip[1] - uy * 0.6 * m)
                beyond = pixel(tip[0] + ux * 0.6 * m, tip[1] + uy * 0.6 * m)
                expect(in_tooth != PAPER, f"{outline}: a tooth is bare {0.6 * m} mm inside its tip")
                expect(beyond == PAPER, f"{outline}: ink {0.6 * m} mm beyond a tooth's tip: {beyond}")
    for failure in failures:
        print(failure)
    if not failures:
        print("rsvg-convert draws every design's SVG at true size")
    sys.exit(1 if failures else 0)


main()
