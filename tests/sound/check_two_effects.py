#!/usr/bin/env python3
"""Checks the recording of the two-effects program: each effect sounds once,
soon after the time the program printed, at the pitch the mixer gives its
sample rate.

Usage: check_two_effects.py RECORDING.wav PROGRAM_OUTPUT.txt
"""
import re
import sys
import wave

OUTPUT_RATE = 22050
BUFFER_MS = 2000 * 1000 / OUTPUT_RATE
# Sound id: (tone in Hz, the sample's rate) as the recipes make them.
EFFECTS = {4000: (500, 8000), 4001: (1000, 11025)}


def played_frequency(tone, rate):
    """The tone as the mixer plays it at period 1712 (its integer steps)."""
    factor = 34254848 // rate
    t = (factor * (1712 >> 1)) >> 12
    step = ((14143864 // t) << 10) // (OUTPUT_RATE >> 5)
    return tone * step * OUTPUT_RATE / (65536 * rate)


def main():
    recording, printed = sys.argv[1], sys.argv[2]
    with wave.open(recording) as w:
        if w.getframerate() != OUTPUT_RATE or w.getsampwidth() != 2:
            sys.exit(f"FAILED: {recording} is not 16-bit at {OUTPUT_RATE} Hz")
        channels = w.getnchannels()
        raw = w.readframes(w.getnframes())
    samples = [int.from_bytes(raw[i:i + 2], "little", signed=True) for i in range(0, len(raw), 2 * channels)]

    # Runs of sound: non-silent samples with gaps under 5 ms between them.
    runs, start, last = [], None, None
    for i, s in enumerate(samples):
        if abs(s) > 200:
            if start is None or i - last > OUTPUT_RATE // 200:
                if start is not None:
                    runs.append((start, last))
                start = i
            last = i
    if start is not None:
        runs.append((start, last))

    starts = {int(m[1]): int(m[2]) for m in re.finditer(r"effect (\d+) at (\d+) ms", open(printed).read())}
    if sorted(starts) != sorted(EFFECTS) or len(runs) != len(EFFECTS):
        sys.exit(f"FAILED: effects printed {starts}, sounds found at samples {runs}")
    failures = 0
    for (sound, at), (first, end) in zip(sorted(starts.items(), key=lambda kv: kv[1]), runs):
        onset = first * 1000 / OUTPUT_RATE
        crossings = sum(1 for i in range(first + 1, end) if (samples[i - 1] < 0) != (samples[i] < 0))
        heard = crossings / 2 / ((end - first) / OUTPUT_RATE)
        expected = played_frequency(*EFFECTS[sound])
        # A sound started between two refills is mixed into the buffer after
        # the one already queued.
        in_time = at <= onset <= at + 2 * BUFFER_MS + 10
        in_tune = abs(heard - expected) <= 0.02 * expected
        print(f"effect {sound}: started at {at} ms, heard at {onset:.1f} ms, {heard:.1f} Hz (expected {expected:.1f})")
        failures += not (in_time and in_tune)
    print("PASSED" if not failures else "FAILED")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
