#!/usr/bin/env python3
"""Runs the Kabloomo program headless through its screens and checks what it
shows and what it stores.

    walk_check.py PROGRAM PALM_CHECK WORKDIR SCREEN

SCREEN is 240x320 (mode 68) or 240x240 (mode 67). The first run walks title,
choice, back, the three instruction pages, title, 'h' to the high scores, the
right soft key's menu opened and closed, the build details by their
accelerator, the help key, and leaves by the exit area. Screens are compared with each other
(the same screen twice gives the same picture, different screens differ), and
the settings database is read with Palm::PDB. A second run starts a game and
is closed while playing; a third start resumes it paused, with its music. A start with too
little memory shows its alert and ends with status 0.
"""
import os
import array
import shutil
import struct
import subprocess
import sys
import wave

program, palm_check, work, screen = sys.argv[1:5]
tall = screen == "240x320"
# The instruction pages' next button lies lower on the tall screen.
next_y = 228 if tall else 214
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
storage = os.path.join(work, "device")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(name, lines, run_ms=20000, extra=()):
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    result = subprocess.run([program, "--headless", "--screen", screen, "--storage", storage, "--script", script,
                             "--run-ms", str(run_ms), *extra], capture_output=True, text=True, timeout=120)
    check(result.returncode == 0, f"{name}: exit status {result.returncode}: {result.stderr}")
    return result


def shot(name):
    return os.path.join(work, name + ".png")


def picture(name):
    path = shot(name)
    if not os.path.exists(path):
        failures.append(f"no screenshot {name}")
        return b""
    with open(path, "rb") as f:
        return f.read()


def records():
    pdb = os.path.join(storage, "Program Files", "kabloomo", "Kabloomo-Settings.pdb")
    out = subprocess.run(["perl", palm_check, "read", pdb], capture_output=True, text=True, check=True).stdout
    head, res = {}, {}
    for line in out.splitlines():
        parts = line.split(" ")
        if parts[0] == "resource":
            res[parts[1]] = bytes.fromhex(parts[3] if len(parts) > 3 else "")
        else:
            head[parts[0]] = " ".join(parts[1:])
    return head, res


# --- the walk through the screens ---------------------------------------------------------------
steps = [
    (1000, "title", None),
    (1100, None, "tap 120 87"),       # Stomped
    (1600, "choice", None),
    (1700, None, "tap 200 216"),      # back
    (2200, "title_again", None),
    (2300, None, "tap 120 177"),      # instructions
    (2800, "page0", None),
    (2900, None, f"tap 215 {next_y}"),
    (3400, "page1", None),
    (3500, None, f"tap 215 {next_y}"),
    (4000, "page2", None),
    (4100, None, f"tap 215 {next_y}"),  # back to the title
    (4600, "title_third", None),
    (4700, None, "key h"),
    (5200, "scores", None),
    (5300, None, "key F2"),           # the right soft key's menu
    (6000, "menu", None),
    (6100, None, "key F2"),
    (6800, "menu_closed", None),
    (6900, None, "rawdown 17"),       # Ctrl+B: the build details
    (6950, None, "rawdown 66 2"),
    (7000, None, "rawup 66"),
    (7050, None, "rawup 17"),
    (7500, "build_details", None),
    (7600, None, "press 1"),          # its OK
    (8100, "after_details", None),
    (8150, None, "key HELP"),         # the help page, in the desktop's browser
    (8200, None, "tap 232 8"),        # the exit area
]
lines = []
for time, name, action in steps:
    lines.append(f"{time} screenshot {shot(name)}" if name else f"{time} {action}")
walk = run("walk", lines)
check("kabloomo/kabloomo.htm" in walk.stdout + walk.stderr, "the help key did not open the help page")

pictures = {name: picture(name) for _, name, _ in steps if name}
check(pictures["title"] == pictures["title_again"] == pictures["title_third"], "the title differs on return")
distinct = ["title", "choice", "page0", "page1", "page2", "scores", "menu"]
for i, a in enumerate(distinct):
    for b in distinct[i + 1:]:
        check(pictures[a] != pictures[b], f"{a} and {b} look the same")
check(pictures["menu_closed"] == pictures["scores"], "closing the menu did not bring the high scores back")
check(pictures["build_details"] != pictures["scores"], "the build details did not show")
check(pictures["after_details"] == pictures["scores"], "the build details did not go")

head, res = records()
check(head.get("type") == "PREF" and head.get("creator") == "ZqZZ", f"database type and creator: {head}")
check(len(res.get("gaUN", b"")) == 14248, "'ga' is not 14,248 bytes")
check(len(res.get("prSA", b"")) == 36, "'pr' is not 36 bytes")
for n in range(6):
    check(f"h{n}SA" in res, f"no 'h{n}'")
runtime = res.get("ZQUN", bytes(12))
check(struct.unpack_from("<I", runtime, 4)[0] == 4, "the exit area did not end the program on the high scores")

# --- a game closed while playing resumes paused -------------------------------------------------
run("play", ["1000 tap 120 132", "1600 tap 120 87", "3000 tap 120 60", "4000 close"])
_, res = records()
check(struct.unpack_from("<I", res["ZQUN"], 4)[0] in (16, 32), "the game was not stored as playing")
phase = struct.unpack_from("<I", res["gaUN"], 12)[0]
order = struct.unpack_from("<h", res["prSA"], 30)[0]
sound = os.path.join(work, "resume.wav")
run("resume", [f"1000 screenshot {shot('resumed')}", "1500 close"], extra=("--wav", sound))
_, res = records()
check(struct.unpack_from("<I", res["ZQUN"], 4)[0] == 32, "the second start did not resume paused")
check(struct.unpack_from("<I", res["gaUN"], 12)[0] == phase, "the resumed game changed its phase")
check(struct.unpack_from("<h", res["prSA"], 30)[0] == order, "the music order changed")
check(picture("resumed") != pictures["title"], "the resumed game shows the title")
with wave.open(sound) as w:
    samples = array.array("h", w.readframes(w.getnframes()))
check(any(samples), "the resumed game plays no music")

# --- too little memory: the alert's OK ends the program without an error ----------------------------
low = os.path.join(work, "low.script")
with open(low, "w") as f:
    f.write(f"500 screenshot {shot('low_memory')}\n600 press 1\n")
result = subprocess.run([program, "--headless", "--screen", screen, "--storage", os.path.join(work, "low-device"),
                         "--free-memory", "2500000", "--script", low, "--run-ms", "5000"],
                        capture_output=True, text=True, timeout=60)
check(result.returncode == 0, f"low memory: exit status {result.returncode}: {result.stderr}")
check(picture("low_memory") != pictures["title"], "no low-memory alert")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"kabloomo {screen}: walk, records and resume checked")
