#!/usr/bin/env python3
"""Reassigns the slingshot's turn-left key in Kabloomo's controls dialog and
checks that the new key turns it, in the game and after a restart.

    controls_walk.py PROGRAM PALM_CHECK WORKDIR SCREEN

The first run opens the dialog (Ctrl+K), gives "Turn Left" the A key, starts
a Stomped game and holds A for a few frames: the slingshot leans left of
straight up (below 90 degrees). The second run resumes the game and holds the
left arrow, no longer the key: the angle stays. The third holds A again: the
slingshot leans further left.
The angle is read from the game record in the settings database.
"""
import os
import shutil
import struct
import subprocess
import sys

program, palm_check, work, screen = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
storage = os.path.join(work, "device")
failures = []
VK_LEFT, VK_A, VK_K, VK_CONTROL = 37, 65, 75, 17
SLINGSHOT_ANGLE = 20 + 2 * 88 + 52  # the game record's third fixed object, its angle
UNPAUSE = "tap 120 150"


def hold(at, key, ms=60):
    return [f"{at} rawdown {key} 2", f"{at + ms} rawup {key}"]


def run(name, lines):
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    result = subprocess.run([program, "--headless", "--screen", screen, "--storage", storage, "--script", script,
                             "--run-ms", "8000"], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        failures.append(f"{name}: exit status {result.returncode}: {result.stderr}")
    pdb = os.path.join(storage, "Program Files", "kabloomo", "Kabloomo-Settings.pdb")
    out = subprocess.run(["perl", palm_check, "read", pdb], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        parts = line.split(" ")
        if parts[0] == "resource" and parts[1] == "gaUN":
            return struct.unpack_from("<h", bytes.fromhex(parts[3]), SLINGSHOT_ANGLE)[0]
    failures.append(f"{name}: no game record")
    return None


assign = [f"1000 rawdown {VK_CONTROL}", f"1050 rawdown {VK_K} 2", f"1100 rawup {VK_K}", f"1150 rawup {VK_CONTROL}",
          "1500 tap 62 127",  # Turn Left
          *hold(1700, VK_A, 50), "2100 tap 225 36"]  # the key, then the dialog's ok
first = run("assign", assign + ["2600 tap 120 87", "3200 tap 120 87", *hold(4300, VK_A), "5100 close"])
old_key = run("old_key", [f"1000 {UNPAUSE}", *hold(1700, VK_LEFT), "2500 close"])
again = run("again", [f"1000 {UNPAUSE}", *hold(1700, VK_A), "2500 close"])
if None not in (first, old_key, again):
    if not first < 90:
        failures.append(f"the reassigned key did not turn the slingshot left: {first}")
    if old_key != first:
        failures.append(f"the key given up still turns the slingshot: {first} to {old_key}")
    if not again < old_key:
        failures.append(f"after the restart the reassigned key did not turn it: {old_key} to {again}")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"kabloomo {screen}: the reassigned key turns the slingshot ({first}, {old_key}, {again})")
