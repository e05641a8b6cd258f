#!/usr/bin/env python3
"""Runs the Kabloomo program headless through its forms with the keys of the
device's pad, and checks what they show and what they store.

    forms_walk.py PROGRAM PALM_CHECK WORKDIR SCREEN

From a fresh storage folder: the game settings opened from the menu, the
language button pressed six times (each language caught in a picture of the
form and of the title), the stars, the aim pointer and the three show flags
changed; the sound settings with the effects louder and then off, and the
music softer; the about form with its credits and support forms. The settings
database then holds the first language again and the changed settings,
and a game started next shows its field without the forest behind it; its
abandon question is cancelled once, then answered OK, which ends it.
A second run plays Endless on easy with taps until the game is lost with a
high score and ends on the name form. Twice from a copy of that device, the
game over comes back, and a tap on it opens the name form again: a name typed
on the key grid with the pad is confirmed on the grid's Enter key, once with a
tap and once with the pad, and the table shows it, the first tap there
swallowed and the second going through to the title.
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

program, palm_check, work, screen = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
storage = os.path.join(work, "device")
failures = []
languages = [1034, 1036, 1040, 1046, 1031, 1033]  # after English, in the button's order


def check(condition, what):
    if not condition:
        failures.append(what)


def shot(name):
    return os.path.join(work, name + ".png")


lines = []
clock = 1000


def at(action, wait=200):
    global clock
    lines.append(f"{clock} {action}")
    clock += wait


def keys(*names):
    for name in names:
        at(f"key {name}")


def picture(name):
    at(f"screenshot {shot(name)}", 100)


# The menu's Options submenu opens to the left; its first item is the game
# settings, its second the sound settings. ACTION is the pad's centre.
def open_game_settings():
    keys("F2", "UP", "LEFT", "DOWN")
    at("key ACTION", 400)


picture("title")
open_game_settings()
for language in languages:
    at("key ACTION", 400)  # the focused language button
    picture(f"settings_{language}")
    keys(*["DOWN"] * 6)     # to Done
    at("key ACTION", 400)
    picture(f"title_{language}")
    open_game_settings()
# Stars and pointer from full to none, the three flags off, Done.
for _ in range(6):
    keys("DOWN")
    at("key ACTION", 300)
picture("settings_closed")
keys("F2", "UP", "LEFT", "DOWN", "DOWN")
at("key ACTION", 400)
picture("sound")
# Effects louder, then sound off; the music softer; Done.
keys("RIGHT", "RIGHT", "DOWN")
at("key ACTION", 300)
keys("DOWN", "LEFT", "LEFT", "LEFT")
picture("sound_moved")
keys("DOWN", "DOWN")
at("key ACTION", 400)
keys("F2", "DOWN", "DOWN", "DOWN")
at("key ACTION", 400)
picture("about")
keys("LEFT")
at("key ACTION", 400)
picture("credits")
at("key ACTION", 400)
keys("LEFT")
at("key ACTION", 400)
picture("support")
at("key ACTION", 400)
keys("RIGHT", "RIGHT")
at("key ACTION", 400)
picture("title_end")
at("close")

script = os.path.join(work, "forms.script")
with open(script, "w") as f:
    f.write("\n".join(lines) + "\n")
result = subprocess.run([program, "--headless", "--screen", screen, "--storage", storage, "--script", script,
                         "--run-ms", str(clock + 1000)], capture_output=True, text=True, timeout=240)
check(result.returncode == 0, f"exit status {result.returncode}: {result.stderr}")


def black_share(name):
    """The share of pure black pixels in the play area (the top 240 x 180) of a
    screenshot: the field without its forest behind it."""
    data = image(name)
    at, idat, width, depth = 8, b"", 0, 3
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, colour = struct.unpack(">I", body[:4])[0], body[9]
            depth = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if not idat:
        return 0.0
    raw, stride = zlib.decompress(idat), width * depth
    previous, black = bytearray(stride), 0
    for y in range(180):
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        kind = raw[y * (stride + 1)]
        for x in range(stride):
            a = row[x - depth] if x >= depth else 0
            b, c = previous[x], previous[x - depth] if x >= depth else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        black += sum(1 for x in range(0, 240 * depth, depth) if row[x:x + 3] == b"\0\0\0")
        previous = row
    return black / (240 * 180)


def image(name):
    try:
        with open(shot(name), "rb") as f:
            return f.read()
    except OSError:
        failures.append(f"no screenshot {name}")
        return b""


titles = [image(f"title_{language}") for language in languages]
forms = [image(f"settings_{language}") for language in languages]
check(len(set(forms)) == 6, "the game settings do not differ in each language")
check(len(set(titles)) == 6, "the title does not differ in each language")
check(titles[-1] == image("title"), "the title in English again differs from the first")
check(image("settings_closed") == image("title"), "the game settings did not close")
check(image("sound") not in (b"", image("title")) and image("sound_moved") != image("sound"),
      "the sound settings did not show or their sliders did not move")
shown = [image(name) for name in ("about", "credits", "support")]
check(len(set(shown + [image("title")])) == 4, "about, credits and support are not all shown")
check(image("title_end") == image("title"), "the forms did not all close")

pdb = os.path.join(storage, "Program Files", "kabloomo", "Kabloomo-Settings.pdb")
out = subprocess.run(["perl", palm_check, "read", pdb], capture_output=True, text=True, check=True).stdout
stored = {}
for line in out.splitlines():
    parts = line.split(" ")
    if parts[0] == "resource":
        stored[parts[1]] = bytes.fromhex(parts[3] if len(parts) > 3 else "")
settings = stored.get("prSA", b"")
engine = stored.get("ZQSA", b"")
check(len(settings) == 36, "no 'pr' of 36 bytes")
if len(settings) == 36:
    check(int.from_bytes(settings[32:34], "little") == 1033, "the language is not English after six presses")
    check(settings[16] == 0 and settings[20] == 0, "stars and aim pointer did not step from full to none")
    check(settings[24:27] == bytes(3), "the three show flags are not off")

check(len(engine) == 196, "no engine settings of 196 bytes")
if len(engine) == 196:
    check(int.from_bytes(engine[152:156], "little") == 1, "the sound is not off")
    # Both sliders from 50: the effects two steps of 5 up, the music three
    # down; volume = position x 512 / 100.
    check(int.from_bytes(engine[180:182], "little") == 60 * 512 // 100, "the effects volume is not 60 %")
    check(int.from_bytes(engine[178:180], "little") == 35 * 512 // 100, "the music volume is not 35 %")

# --- the play screen with the forest off --------------------------------------------------------
lines, clock = [], 1000
at("tap 120 132", 600)  # Endless
at("tap 120 87", 1400)  # easy
picture("play_without_forest")
# The abandon question: cancelled, then asked again and answered OK.
at("key a", 400)
picture("abandon")
at("key ACTION", 400)  # Cancel has the focus
picture("abandon_cancelled")
at("key a", 400)
keys("LEFT")
at("key ACTION", 600)
picture("abandoned")
at("close")
with open(script, "w") as f:
    f.write("\n".join(lines) + "\n")
result = subprocess.run([program, "--headless", "--screen", screen, "--storage", storage, "--script", script,
                         "--run-ms", str(clock + 1000)], capture_output=True, text=True, timeout=240)
check(result.returncode == 0, f"play run: exit status {result.returncode}: {result.stderr}")

# --- the name of a high score, typed on the key grid -----------------------------------------
check(image("abandon") not in (image("play_without_forest"), image("abandon_cancelled")),
      "the abandon question did not show or did not go on Cancel")
check(image("abandoned") == image("title_end"), "OK on the abandon question did not end the game on the title")
check(black_share("play_without_forest") > 0.3, "the forest still shows behind the field")


# From a fresh device: the taps below are a game the virtual clock plays the
# same way every time, lost with a score for the table. The run ends on the
# name form; each run after it starts from a copy of that device, where the
# game over comes back and a tap on it opens the name form again.
def run_script(storage, what):
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    result = subprocess.run([program, "--headless", "--screen", screen, "--storage", storage, "--script", script,
                             "--run-ms", str(clock + 1000)], capture_output=True, text=True, timeout=240)
    check(result.returncode == 0, f"{what}: exit status {result.returncode}: {result.stderr}")


lost = os.path.join(work, "device_lost")
lines, clock = [], 1000
at("tap 120 132", 600)  # Endless
lines.append(f"{clock + 1300} screenshot {shot('play_with_forest')}")  # before the first shot
at("tap 120 87", 1400)  # easy
xs = [40, 80, 120, 160, 200, 60, 100, 140, 180, 120]
for i in range(140):  # shots until the game is lost, which scores enough for the table
    at(f"tap {xs[i % len(xs)]} {50 + (i * 37) % 80}", 700)
clock = 110000
picture("name")
at("close")
run_script(lost, "lost game")
check(image("name") != image("play_with_forest"), "the lost game did not end on the name form")


# HOW is the way the grid's Enter is pressed: "tap" with the stylus, "pad"
# with the pad's centre on the focused key.
def name_run(how):
    global lines, clock
    storage = os.path.join(work, f"device_name_{how}")
    shutil.copytree(lost, storage)
    pdb = os.path.join(storage, "Program Files", "kabloomo", "Kabloomo-Settings.pdb")
    lines, clock = [], 1000
    at("tap 120 150", 1000)  # the game over, back on the start
    picture(f"name_{how}")
    # The caret to the end of the entry, then from the first key over to
    # backspace and eleven presses; then p, o, p.
    at(f"tap 135 {129 if screen == '240x320' else 88}")
    keys(*["RIGHT"] * 10)
    keys(*["ACTION"] * 11)
    keys("DOWN", "ACTION", "LEFT", "ACTION", "RIGHT", "ACTION")
    picture(f"name_typed_{how}")
    if how == "tap":
        # The grid's Enter key (columns 9-11 of row 3).
        at(f"tap 187 {197 if screen == '240x320' else 157}", 800)
    else:
        # From p two rows down to Enter; the key is held a while, as a
        # finger holds it.
        keys("DOWN", "DOWN")
        at("keydown ACTION", 300)
        at("keyup ACTION", 500)
    picture(f"table_{how}")
    at("tap 120 150", 800)
    picture(f"table_after_tap_{how}")
    at("tap 120 150", 800)
    picture(f"title_after_table_{how}")
    at("close")
    run_script(storage, f"name run {how}")
    check(image(f"name_{how}") != image(f"name_typed_{how}"), f"{how}: the name form did not show or took no keys")
    check(image(f"table_{how}") not in (image(f"name_typed_{how}"), image("title")),
          f"{how}: the high scores did not follow the name")
    check(image(f"table_after_tap_{how}") == image(f"table_{how}"),
          f"{how}: the first tap on the high scores was not swallowed")
    check(image(f"title_after_table_{how}") == image("title_end"), f"{how}: the second tap did not go to the title")
    out = subprocess.run(["perl", palm_check, "read", pdb], capture_output=True, text=True, check=True).stdout
    tables_after = {}
    for line in out.splitlines():
        parts = line.split(" ")
        if parts[0] == "resource" and parts[1][0] == "h":
            tables_after[int(parts[1][1])] = bytes.fromhex(parts[3])
    for n in range(6):
        # Endless on easy is table 3; only it differs from the defaults the
        # first run stored.
        check((tables_after.get(n) != stored.get(f"h{n}SA")) == (n == 3), f"{how}: table {n} changed or not as it should")


name_run("tap")
check(black_share("play_with_forest") < 0.05, "the forest does not show behind the field")
name_run("pad")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"kabloomo {screen}: the forms walked and their settings stored")
