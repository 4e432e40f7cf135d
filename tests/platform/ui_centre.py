# The screen pixel at the centre of a UI object: the 1280x720 canvas laid out as the engine does.
# usage: python3 ui_centre.py SCENE_JSON Canvas/Path/To/Object   (prints "x y")
import json, sys
scene = json.load(open(sys.argv[1]))
path = sys.argv[2].split("/")
objects, rect, found = scene["objects"], (0.0, 0.0, 1280.0, 720.0), None
for name in path:
    found = next(o for o in objects if o.get("name") == name)
    objects = found.get("children", [])
    for c in found.get("components", []):
        rt = c.get("RectTransform")
        if rt is None:
            continue
        px, py, pw, ph = rect
        amin, amax = rt.get("anchorMin", [0.5, 0.5]), rt.get("anchorMax", [0.5, 0.5])
        pivot, pos, size = rt.get("pivot", [0.5, 0.5]), rt.get("pos", [0, 0]), rt.get("size", [100, 100])
        x0, y0 = px + amin[0] * pw, py + amin[1] * ph
        x1, y1 = px + amax[0] * pw, py + amax[1] * ph
        w, h = x1 - x0 + size[0], y1 - y0 + size[1]
        rx, ry = x0 + pivot[0] * (x1 - x0), y0 + pivot[1] * (y1 - y0)
        rect = (rx + pos[0] - pivot[0] * w, ry + pos[1] - pivot[1] * h, w, h)
x, y, w, h = rect
print(round(x + w / 2), round(720 - (y + h / 2)))
