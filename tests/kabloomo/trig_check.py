"""Checks the game's angle tables, directions and square roots against
Python's math: the tables rounded half away from zero with the arctangent
table's five values of its own, directions within 1.5 degrees of atan2 (the
table truncates the ratio), square roots exactly."""
import math
import subprocess
import sys

OWN_ARCTANGENT = {1: 0, 22: 13, 24: 14, 59: 30, 74: 36}


def rounded(v):
    return int(math.copysign(math.floor(abs(v) + 0.5), v))


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    faults = []
    counts = {}
    for line in out.splitlines():
        kind, *args = line.split()
        a = [int(v) for v in args]
        counts[kind] = counts.get(kind, 0) + 1
        if kind == "sin":
            want = rounded(256 * math.sin(math.radians(a[0])))
        elif kind == "cos":
            want = rounded(256 * math.cos(math.radians(a[0])))
        elif kind == "atan":
            want = OWN_ARCTANGENT.get(a[0], rounded(math.degrees(math.atan(a[0] / 100))))
        elif kind == "atan2":
            x, y, got = a
            # 0 is +y, 90 is +x.
            exact = math.degrees(math.atan2(x, y)) % 360
            diff = abs(got - exact) % 360
            if min(diff, 360 - diff) > 1.5:
                faults.append(f"{line}: atan2 gives {exact:.2f}")
            continue
        elif kind == "isqrt":
            want = math.isqrt(a[0])
        else:
            faults.append(f"unknown line {line}")
            continue
        if a[-1] != want:
            faults.append(f"{line}: want {want}")
    for f in faults[:20]:
        print(f)
    print(counts)
    if faults or counts.get("sin") != 360 or counts.get("atan") != 101:
        sys.exit(1)


main()
