"""The DXF read back by ezdxf: no audit finding, the layers, each gear a
closed POLYLINE on its layer between its root and tip circles with the
same points as the SVG, the bores and pitch circles at their sizes, the
gears in mesh without overlap, the title block's text decoded."""
import math
import re
import sys
import xml.etree.ElementTree as ElementTree

import ezdxf
from shapely.geometry import Polygon

import files_common

LAYERS = ["PIGNON_CONTOUR", "PIGNON_ALESAGE", "ROUE_CONTOUR", "ROUE_ALESAGE", "CERCLES_PRIMITIFS", "AXES",
          "CARTOUCHE"]
OUTLINES = ["PIGNON_CONTOUR", "ROUE_CONTOUR"]
BORES = ["PIGNON_ALESAGE", "ROUE_ALESAGE"]
COORDINATE_STEP = 0.0001   # the files' last decimal
TOLERANCE = 0.005          # the outline's, against the exact profile


def svg_outlines(path):
    """Each gear's path points, turned back to y up."""
    root = ElementTree.parse(path).getroot()
    height = float(root.get("viewBox").split()[3])
    outlines = {}
    for group in root.iter("{http://www.w3.org/2000/svg}g"):
        if group.get("id") in OUTLINES:
            d = group.find("{http://www.w3.org/2000/svg}path").get("d")
            outline = d[1:d.index("Z")].replace("L", " ").split()
            numbers = [float(n) for n in outline]
            outlines[group.get("id")] = [(numbers[k], height - numbers[k + 1]) for k in range(0, len(numbers), 2)]
    return outlines


def check(name, texts, folder, failures):
    dxf_path, design = files_common.write(folder, name, texts, "dxf")
    svg_path, _ = files_common.write(folder, name, texts, "svg")

    def expect(condition, what):
        if not condition:
            failures.append(f"{name}: {what}")

    doc = ezdxf.readfile(dxf_path)
    auditor = doc.audit()
    expect(not auditor.has_errors and not auditor.has_fixes,
           f"audit: {[e.message for e in auditor.errors]} fixes {[f.message for f in auditor.fixes]}")
    expect(doc.dxfversion == "AC1009", f"version {doc.dxfversion}")
    for layer in LAYERS:
        expect(doc.layers.has_entry(layer), f"no layer {layer}")
    pitch_layer = doc.layers.get("CERCLES_PRIMITIFS")
    pattern = doc.linetypes.get(pitch_layer.dxf.linetype).pattern_tags.tags if pitch_layer else []
    expect(pitch_layer and pitch_layer.dxf.linetype != "CONTINUOUS" and any(t.code == 49 for t in pattern),
           "pitch circles' layer not broken")

    msp = doc.modelspace()
    svg = svg_outlines(svg_path)
    polygons = []
    for k, layer in enumerate(OUTLINES):
        gear = design["gears"][k]
        lines = msp.query(f'POLYLINE[layer=="{layer}"]')
        expect(len(lines) == 1, f"{len(lines)} polylines on {layer}")
        bores = msp.query(f'CIRCLE[layer=="{BORES[k]}"]')
        expect(len(bores) == 1, f"{len(bores)} circles on {BORES[k]}")
        if len(lines) != 1 or len(bores) != 1:
            continue
        line, bore = lines[0], bores[0]
        expect(line.is_closed, f"{layer} not closed")
        points = [(v.dxf.location.x, v.dxf.location.y) for v in line.vertices]
        centre = bore.dxf.center
        radii = [math.hypot(x - centre.x, y - centre.y) for x, y in points]
        expect(abs(min(radii) - gear["root"]) < TOLERANCE + COORDINATE_STEP,
               f"{layer} reaches in to {min(radii)}, root radius {gear['root']}")
        expect(abs(max(radii) - gear["tip"]) < TOLERANCE + COORDINATE_STEP,
               f"{layer} reaches out to {max(radii)}, tip radius {gear['tip']}")
        # A tooth has a few points at least: tip, flanks, root.
        expect(len(points) >= 8 * gear["teeth"], f"{layer}: {len(points)} points for {gear['teeth']} teeth")
        same = len(svg.get(layer, [])) == len(points) and all(
            abs(a - c) <= COORDINATE_STEP * 1.0001 and abs(b - d) <= COORDINATE_STEP * 1.0001
            for (a, b), (c, d) in zip(points, svg[layer]))
        expect(same, f"{layer}: the SVG's points are not the DXF's")
        if gear["capped"]:
            expect(2 * bore.dxf.radius <= 0.6 * 2 * gear["root"] + 1e-9, f"{BORES[k]} not capped: {bore.dxf.radius}")
        else:
            expect(abs(2 * bore.dxf.radius - gear["bore"]) < 1e-9,
                   f"{BORES[k]} radius {bore.dxf.radius}, bore {gear['bore']}")
        pitch = [c for c in msp.query('CIRCLE[layer=="CERCLES_PRIMITIFS"]')
                 if abs(c.dxf.center.x - centre.x) < 1e-9 and abs(c.dxf.center.y - centre.y) < 1e-9]
        expect(len(pitch) == 1 and abs(pitch[0].dxf.radius - gear["pitch"]) < COORDINATE_STEP,
               f"{layer}: pitch circle {[c.dxf.radius for c in pitch]}, expected {gear['pitch']}")
        polygons.append((Polygon(points), centre))

    if len(polygons) == 2:
        (pinion, c1), (wheel, c2) = polygons
        expect(pinion.is_valid and wheel.is_valid, "an outline crosses itself")
        expect(abs(math.hypot(c2.x - c1.x, c2.y - c1.y) - design["centre"]) < COORDINATE_STEP,
               f"centres {c1} {c2}, centre distance {design['centre']}")
        # In mesh without backlash: touching, not overlapping.
        overlap = pinion.intersection(wheel).area
        gap = pinion.distance(wheel)
        expect(overlap < 1e-3 * design["module"] ** 2, f"the gears overlap by {overlap} mm2")
        expect(gap < 2 * TOLERANCE, f"the gears do not meet: {gap} mm apart")

    texts_found = [t.dxf.text for t in msp.query('TEXT[layer=="CARTOUCHE"]')]
    expect(any("Échelle 1:1" in t for t in texts_found), f"title block text not decoded: {texts_found[:3]}")
    expect(any(re.search(r"diamètres primitif", t) for t in texts_found), "no diameters in the title block")


def main():
    failures = []
    with files_common.temporary_folder() as folder:
        for name, texts in files_common.designs():
            check(name, texts, folder, failures)
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print("ezdxf reads every design's DXF")


main()
