#!/usr/bin/env python3
"""Plays two games of Kabloomo headless with taps and checks where they end.

    levels_walk.py PROGRAM PALM_CHECK WORKDIR SCREEN

A Stomped game on easy clears its first round, "Easy As Pie", with seventeen
shots, and a tap goes on to the second, "Zig Zag": the pictures show the first
round, its end and the next round's start, and the game record stored at the
close names "Zig Zag". An Endless game on hard, shot straight up, is lost on
its seventh shot: the picture shows the statistics and the stored state is
game over (64). The virtual clock plays both the same way every time.
"""
import os
import shutil
import struct
import subprocess
import sys

program, palm_check, work, screen = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []
UP, LEFT, RIGHT = (120, 60), (45, 40), (195, 40)  # straight up, the top left and top right corners


def check(condition, what):
    if not condition:
        failures.append(what)


def shot(name):
    return os.path.join(work, name + ".png")


def play(name, kind_y, difficulty_y, shots, pictures):
    """Starts a game from the title and fires `shots`, 1.5 s apart; `pictures`
    maps a shot count to the name of a picture taken after that many shots."""
    storage = os.path.join(work, name)
    lines = [f"1000 tap 120 {kind_y}", f"1600 tap 120 {difficulty_y}"]
    clock = 3000
    for n in range(len(shots) + 1):
        if n in pictures:
            lines.append(f"{clock} screenshot {shot(pictures[n])}")
        if n < len(shots):
            lines.append(f"{clock + 200} tap {shots[n][0]} {shots[n][1]}")
        clock += 1500
    lines.append(f"{clock} close")
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    result = subprocess.run([program, "--headless", "--screen", screen, "--storage", storage, "--script", script,
                             "--run-ms", str(clock + 5000)], capture_output=True, text=True, timeout=120)
    check(result.returncode == 0, f"{name}: exit status {result.returncode}: {result.stderr}")
    pdb = os.path.join(storage, "Program Files", "kabloomo", "Kabloomo-Settings.pdb")
    out = subprocess.run(["perl", palm_check, "read", pdb], capture_output=True, text=True, check=True).stdout
    res = {}
    for line in out.splitlines():
        parts = line.split(" ")
        if parts[0] == "resource":
            res[parts[1]] = bytes.fromhex(parts[3] if len(parts) > 3 else "")
    return struct.unpack_from("<I", res["ZQUN"], 4)[0], res["gaUN"]


def picture(name):
    path = shot(name)
    if not os.path.exists(path):
        failures.append(f"no screenshot {name}")
        return name.encode()
    with open(path, "rb") as f:
        return f.read()


def level_names(game):
    """Whether the game record names "Zig Zag" and "Easy As Pie" (one u16 a character)."""
    return "Zig Zag".encode("utf-16-le") + b"\0\0" in game, "Easy As Pie".encode("utf-16-le") in game


# --- Stomped on easy: the first round cleared, the second begun ---------------------------------
# The field's middle chain is popped from below; the colours it deals after
# that go to the corners, three of a kind at a time; the last tap goes on to
# the next round.
stomped = [UP, UP, UP, LEFT, RIGHT, UP, LEFT, UP, UP, UP, RIGHT, LEFT, LEFT, LEFT, RIGHT, UP, LEFT, UP]
state, game = play("stomped", 87, 87, stomped, {0: "round1", 17: "cleared", 18: "round2"})
check(state in (16, 32), f"the Stomped game was stored in state {state}, not playing")
zig_zag, easy_as_pie = level_names(game)
check(zig_zag and not easy_as_pie, "the stored game is not on \"Zig Zag\"")
check(struct.unpack_from("<I", game, 8)[0] == 0, "the stored game is not on easy")
first, cleared, second = picture("round1"), picture("cleared"), picture("round2")
check(len({first, cleared, second}) == 3, "the first round, its end and the second round look alike")

# --- Endless on hard: lost on the seventh shot up the middle ------------------------------------
state, game = play("endless", 132, 177, [UP] * 7, {0: "endless", 7: "lost"})
check(state == 64, f"the lost Endless game was stored in state {state}, not 64")
check(struct.unpack_from("<I", game, 8)[0] == 2, "the stored game is not on hard")
check(picture("lost") != picture("endless"), "the lost game still shows the field")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"kabloomo {screen}: Easy As Pie cleared to Zig Zag, Endless on hard lost")
