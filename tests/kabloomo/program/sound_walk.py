#!/usr/bin/env python3
"""Fires two shots of a Kabloomo game headless, the first with the sound
effects switched off, the second after switching them on again, and checks
what the device played.

    sound_walk.py PROGRAM WORKDIR SCREEN

The music is muted first (Ctrl+M) and the effects switched off (Ctrl+S):
from then on the first shot, its flight and its landing play nothing. Ctrl+S
again, and the second shot is heard.
"""
import array
import os
import shutil
import subprocess
import sys
import wave

program, work, screen = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)


def ctrl(at, key):
    """Ctrl and `key` (a virtual key code) pressed and let go from `at` ms on."""
    return [f"{at} rawdown 17", f"{at + 50} rawdown {key} 2", f"{at + 100} rawup {key}", f"{at + 150} rawup 17"]


VK_M, VK_S = 77, 83
lines = ["1000 tap 120 87", "1600 tap 120 87",  # Stomped on easy
         *ctrl(2500, VK_M), *ctrl(2700, VK_S), "3200 tap 120 60", *ctrl(5000, VK_S), "5500 tap 120 60", "7500 close"]
script = os.path.join(work, "sound.script")
with open(script, "w") as f:
    f.write("\n".join(lines) + "\n")
sound = os.path.join(work, "sound.wav")
result = subprocess.run([program, "--headless", "--screen", screen, "--storage", os.path.join(work, "device"),
                         "--script", script, "--run-ms", "9000", "--wav", sound],
                        capture_output=True, text=True, timeout=60)
failures = []
if result.returncode != 0:
    failures.append(f"exit status {result.returncode}: {result.stderr}")
with wave.open(sound) as w:
    rate, channels = w.getframerate(), w.getnchannels()
    samples = array.array("h", w.readframes(w.getnframes()))


def loudest(start_ms, end_ms):
    """The loudest sample played between the two times of the virtual clock."""
    part = samples[start_ms * rate // 1000 * channels:end_ms * rate // 1000 * channels]
    return max((abs(s) for s in part), default=0)


if loudest(1000, 2500) == 0:
    failures.append("no music before it was muted")
if loudest(2900, 5000) != 0:
    failures.append("the shot fired with the effects off was heard")
if loudest(5500, 6500) == 0:
    failures.append("the shot fired after the effects came back on was not heard")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"kabloomo {screen}: effects off are silent, on again are heard")
