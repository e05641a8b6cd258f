#!/usr/bin/env python3
"""Plays Kabloomo headless from fresh storage folders and checks what the
games store, show and play.

    play_walk.py PROGRAM PALM_CHECK WORKDIR SCREEN

The sound: with the music muted in the sound settings a game's shots are
heard in the WAV capture; once the effects are muted there too, the same
game plays silence. The controls dialog: a letter that does not turn the
slingshot does so once the dialog gives it the turn-left control. A Stomped
game on easy is paused from the menu, its abandon question cancelled, resumed,
and the run left mid-round through the exit area; the next start resumes it
paused under the playing menu. On the Smartphone profile the program goes
through its start-up dialog to the title, the choice and a game, all with the
phone's keys, whose 4 turns the slingshot.
"""
import array
import os
import shutil
import struct
import subprocess
import sys
import wave

program, palm_check, work, screen = sys.argv[1:5]
tall = screen == "240x320"
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []

PLAYING, PAUSED = 16, 32
SLINGSHOT_ANGLE = 20 + 2 * 88 + 52  # 'ga': the header, then the fixed objects, the slingshot third


def check(condition, what):
    if not condition:
        failures.append(what)


def shot(name):
    return os.path.join(work, name + ".png")


def image(name):
    try:
        with open(shot(name), "rb") as f:
            return f.read()
    except OSError:
        failures.append(f"no screenshot {name}")
        return b""


class Script:
    def __init__(self):
        self.lines, self.clock = [], 1000

    def at(self, action, wait=200):
        self.lines.append(f"{self.clock} {action}")
        self.clock += wait

    def keys(self, *names):
        for name in names:
            self.at(f"key {name}")

    def picture(self, name):
        self.at(f"screenshot {shot(name)}", 100)


def run(name, device, script, extra=()):
    path = os.path.join(work, name + ".script")
    with open(path, "w") as f:
        f.write("\n".join(script.lines) + "\n")
    result = subprocess.run([program, "--headless", "--screen", screen, "--storage", os.path.join(work, device),
                             "--script", path, "--run-ms", str(script.clock + 1000), *extra],
                            capture_output=True, text=True, timeout=120)
    check(result.returncode == 0, f"{name}: exit status {result.returncode}: {result.stderr}")


def records(device):
    pdb = os.path.join(work, device, "Program Files", "kabloomo", "Kabloomo-Settings.pdb")
    out = subprocess.run(["perl", palm_check, "read", pdb], capture_output=True, text=True, check=True).stdout
    res = {}
    for line in out.splitlines():
        parts = line.split(" ")
        if parts[0] == "resource":
            res[parts[1]] = bytes.fromhex(parts[3] if len(parts) > 3 else "")
    return res


def state(device):
    return struct.unpack_from("<I", records(device).get("ZQUN", bytes(8)), 4)[0]


def heard(path):
    with wave.open(path) as w:
        return any(array.array("h", w.readframes(w.getnframes())))


# The sound settings from the title: the menu's Options submenu, its second
# item; the keys then go slider, effects box, slider, music box, Done.
def open_sound(script):
    script.keys("F2", "UP", "LEFT", "DOWN", "DOWN")
    script.at("key ACTION", 400)


def endless_with_shots(script):
    script.at("tap 120 132", 600)   # Endless
    script.at("tap 120 87", 2400)   # easy
    for x in (60, 180, 100, 140, 120):
        script.at(f"tap {x} 60", 900)
    script.at("close")


# --- effects heard, then muted ----------------------------------------------------------------------
script = Script()
open_sound(script)
script.keys("DOWN", "DOWN", "DOWN")
script.at("key ACTION", 300)  # the music muted
script.keys("DOWN")
script.at("key ACTION", 400)  # Done
script.at("close")
run("music_off", "sound", script)
engine = records("sound")["ZQSA"]
check(engine[182] == 1 and engine[152] == 3, "the sound form did not mute the music alone")

script = Script()
endless_with_shots(script)
run("effects_on", "sound", script, ("--wav", os.path.join(work, "effects_on.wav")))
check(heard(os.path.join(work, "effects_on.wav")), "a game with the music muted plays no effects")

script = Script()
script.at("key a", 400)  # the game the last run left, resumed paused, abandoned
script.keys("LEFT")
script.at("key ACTION", 600)
open_sound(script)
script.keys("DOWN")
script.at("key ACTION", 300)  # the effects muted
script.keys("DOWN", "DOWN", "DOWN")
script.at("key ACTION", 400)  # Done
endless_with_shots(script)
run("effects_off", "sound", script, ("--wav", os.path.join(work, "effects_off.wav")))
engine = records("sound")["ZQSA"]
check(engine[182] == 1 and engine[152] == 1, "the sound form did not mute the effects")
check(state("sound") == PLAYING, "the game with effects muted was not playing at the end")
check(not heard(os.path.join(work, "effects_off.wav")), "the WAV capture holds sound with effects and music muted")

# --- a key reassigned in the controls dialog turns the slingshot ----------------------------------------
def hold_z(script):
    script.at("keydown Z", 600)
    script.at("keyup Z", 200)


script = Script()
script.at("tap 120 132", 600)  # Endless
script.at("tap 120 87", 2000)  # easy
hold_z(script)
script.at("close")
run("before_controls", "controls", script)
angle_before = struct.unpack_from("<h", records("controls")["gaUN"], SLINGSHOT_ANGLE)[0]

script = Script()
script.at("press 1407", 400)   # over the game resumed paused
script.picture("controls")
script.at("press 6411", 400)   # turn left
script.at("key Z", 400)
script.picture("controls_assigned")
script.at("press 1", 400)
script.at("press 1401", 1500)  # resumed
hold_z(script)
script.at("close")
run("controls", "controls", script)
check(state("controls") == PLAYING, "the game after the controls dialog was not playing at the end")
angle_after = struct.unpack_from("<h", records("controls")["gaUN"], SLINGSHOT_ANGLE)[0]
check(angle_before == 90, f"Z turned the slingshot before it was assigned: {angle_before}")
# The angle counts from the right: turning left lowers it.
check(angle_after < 90, f"Z assigned to turn left did not turn the slingshot left: {angle_after}")
check(image("controls_assigned") not in (b"", image("controls")), "the controls dialog does not show the new key")

# --- a Stomped game paused, its abandon question cancelled, left through the exit area ---------------------
script = Script()
script.picture("title")
script.at("tap 120 87", 600)   # Stomped
script.at("tap 120 87", 2400)  # easy
script.picture("stomped")
script.at("press 1401", 600)   # paused from the menu
script.picture("paused")
script.at("key a", 400)
script.picture("abandon")
script.at("key ACTION", 600)   # its Cancel
script.picture("abandon_cancelled")
script.at("tap 120 120", 800)  # any tap on the paused screen but its abandon button resumes
script.picture("resumed")
script.at("press 1401", 600)   # and the menu pauses it again
script.picture("paused_again")
script.at("press 1401", 600)
script.at("tap 232 8")         # the exit area, mid-round
run("stomped", "stomped", script)
res = records("stomped")
check(state("stomped") == PLAYING, f"the exit area did not leave the game playing: {state('stomped')}")
check(struct.unpack_from("<II", res["gaUN"], 4) == (1, 0), "the stored game is not Stomped on easy")
check(image("paused") not in (image("stomped"), image("title")), "the menu did not pause the game")
check(image("abandon") != image("paused"), "the abandon question did not show")
check(image("abandon_cancelled") == image("paused"), "Cancel did not leave the game paused as it was")
check(image("resumed") != image("paused"), "the tap did not resume the game")
check(image("paused_again") == image("paused"), "the menu's pause differs the second time")

script = Script()
script.picture("restarted")
script.at("close")
run("restart", "stomped", script)
check(state("stomped") == PAUSED, "the second start did not resume the game paused")
check(image("restarted") == image("paused"), "the resumed game does not show paused under the playing menu")

# --- the Smartphone: its start-up dialog, then the title, the choice and a game, all by keys ---------------
script = Script()
script.picture("phone_title")
script.keys("DOWN")              # from Stomped to Endless
script.at("key ACTION", 600)
script.picture("phone_choice")
script.at("key ACTION", 2000)    # easy, the first choice
script.at("keydown 4", 600)      # the phone's turn-left key
script.at("keyup 4", 200)
script.picture("phone_play")
script.at("close")
run("smartphone", "phone", script, ("--platform", "smartphone"))
check(state("phone") == PLAYING, "the Smartphone's game was not playing at the end")
res = records("phone")
check(struct.unpack_from("<II", res["gaUN"], 4) == (0, 0), "the Smartphone's game is not Endless on easy")
check(struct.unpack_from("<h", res["gaUN"], SLINGSHOT_ANGLE)[0] < 90, "the phone's 4 did not turn the slingshot left")
phone = [image(name) for name in ("phone_title", "phone_choice", "phone_play")]
check(len(set(phone)) == 3, "the Smartphone's title, choice and game are not all shown")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"kabloomo {screen}: sound, controls and a Stomped game resumed checked")
