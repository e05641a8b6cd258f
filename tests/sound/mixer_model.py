#!/usr/bin/env python3
"""Reference model of the software mixer, used to cross-check the C++ mixer.

Usage:
    mixer_model.py CASE.json   prints {"output": [...], "voices": [...]} on stdout
    mixer_model.py --selftest  checks the model against hand-worked cases

Python integers do not overflow, so every place where the C++ code holds a
signed 32-bit value is passed through i32() to wrap it the same way.
"""

import json
import sys

MAX_VOICES = 32
CHUNK = 256  # accumulator entries: 256 mono samples or 128 stereo frames
CLAMP = 32767


class ModelError(Exception):
    """The case cannot be mixed (bad field, or a read outside the arena)."""


def i32(x):
    """Wrap to a signed 32-bit integer."""
    x &= 0xFFFFFFFF
    return x - 0x100000000 if x & 0x80000000 else x


def div_trunc(a, b):
    """C integer division: truncates toward zero."""
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def clamp(x):
    return max(-CLAMP, min(CLAMP, x))


class Voice:
    def __init__(self, spec, index):
        def field(name, lo, hi, nullable=False):
            if name not in spec:
                raise ModelError("voice %d: missing %r" % (index, name))
            value = spec[name]
            if value is None and nullable:
                return None
            if not isinstance(value, int) or isinstance(value, bool) or not lo <= value <= hi:
                raise ModelError("voice %d: bad %r: %r" % (index, name, value))
            return value

        big = 1 << 62
        self.format = field("format", -128, 127)
        self.volume = field("volume", -32768, 32767)
        self.pan = field("pan", 0, 15)
        self.step = field("step", 0, 0xFFFFFFFF)
        self.fraction = field("fraction", 0, 0xFFFF)
        self.start = field("start", 0, big)
        self.position = field("position", 0, big, nullable=True)
        self.loop = field("loop", 0, big, nullable=True)
        self.end = field("end", 0, big)

    def advance(self, whole_scale):
        """Moves one output sample on; returns False when the voice went idle."""
        total = (self.fraction + self.step) & 0xFFFFFFFF  # u32 sum
        self.position += (total >> 16) * whole_scale
        self.fraction = total & 0xFFFF
        if self.position >= self.end:
            self.position = self.loop
            if self.position is None:
                return False
        return True


class Mixer:
    def __init__(self, case):
        self.variant = case.get("variant")
        if self.variant not in ("newest", "zoobarge"):
            raise ModelError("bad variant: %r" % (self.variant,))
        self.stereo = case.get("stereo")
        if not isinstance(self.stereo, bool):
            raise ModelError("bad stereo flag: %r" % (self.stereo,))
        self.active = case.get("active")
        if not isinstance(self.active, int) or isinstance(self.active, bool) \
                or not 1 <= self.active <= MAX_VOICES:
            raise ModelError("active voice count must be 1..%d: %r" % (MAX_VOICES, self.active))
        memory = case.get("memory")
        if not isinstance(memory, list) or not all(
                isinstance(b, int) and not isinstance(b, bool) and 0 <= b <= 255 for b in memory):
            raise ModelError("memory must be a list of bytes")
        self.memory = memory
        voices = case.get("voices")
        if not isinstance(voices, list) or len(voices) > MAX_VOICES:
            raise ModelError("voices must be a list of at most %d" % MAX_VOICES)
        self.voices = [Voice(v, i) for i, v in enumerate(voices)]

    def byte(self, at):
        if not 0 <= at < len(self.memory):
            raise ModelError("read outside memory at %d" % at)
        return self.memory[at]

    def sample8(self, voice):
        b = self.byte(voice.position)
        if voice.format == 0:
            return b - 128
        return b - 256 if b >= 128 else b

    def sample16(self, voice):
        s = self.byte(voice.position) | (self.byte(voice.position + 1) << 8)
        return s - 0x10000 if s >= 0x8000 else s

    def mixed_voices(self, formats):
        # Voices past the given list are cleared, hence idle.
        for voice in self.voices[:self.active]:
            if voice.position is not None and voice.format in formats:
                yield voice

    def mix_mono(self, n):
        scale = 768 // self.active
        out = []
        while n > 0:
            m = min(n, CHUNK)
            acc = [0] * m
            for voice in self.mixed_voices((0, 1)):
                for i in range(m):
                    acc[i] = i32(acc[i] + i32(self.sample8(voice) * voice.volume))
                    if not voice.advance(1):
                        break
            out.extend(clamp(i32(a * scale) >> 6) for a in acc)
            n -= m
        return out

    def mix_stereo(self, n):
        if self.variant == "zoobarge":
            scale, formats = 1024 // self.active, (0, 1)
        else:
            scale, formats = 768 // self.active, (0, 1, 3)
        out = []
        while n > 0:
            m = min(n, CHUNK // 2)
            acc = [0] * (2 * m)
            for voice in self.mixed_voices(formats):
                p = voice.pan
                q = 15 - p
                for i in range(m):
                    if voice.format == 3:
                        v = div_trunc(i32(self.sample16(voice) * voice.volume), 256)
                    else:
                        v = i32(self.sample8(voice) * voice.volume)
                    acc[2 * i] = i32(acc[2 * i] + div_trunc(i32(v * p), 16))
                    acc[2 * i + 1] = i32(acc[2 * i + 1] + div_trunc(i32(v * q), 16))
                    if not voice.advance(2 if voice.format == 3 else 1):
                        break
            out.extend(clamp(i32(a * scale) >> 5) for a in acc)
            n -= m
        return out

    def mix(self, n):
        return self.mix_stereo(n) if self.stereo else self.mix_mono(n)


def run(case):
    if not isinstance(case, dict):
        raise ModelError("case must be a JSON object")
    mixer = Mixer(case)
    chunks = case.get("chunks")
    if not isinstance(chunks, list) or not all(
            isinstance(c, int) and not isinstance(c, bool) and c >= 0 for c in chunks):
        raise ModelError("chunks must be a list of non-negative counts")
    output = []
    for n in chunks:
        output.extend(mixer.mix(n))
    return {
        "output": output,
        "voices": [{"position": v.position, "fraction": v.fraction} for v in mixer.voices],
    }


def voice(**fields):
    base = {"format": 0, "volume": 256, "pan": 8, "step": 0x10000, "fraction": 0,
            "start": 0, "position": 0, "loop": None, "end": 1}
    base.update(fields)
    return base


def case(memory, voices, chunks, active=4, stereo=False, variant="newest"):
    return {"variant": variant, "stereo": stereo, "active": active,
            "memory": memory, "voices": voices, "chunks": chunks}


def selftest():
    # Full-scale unsigned byte at N = 4 overflows the range and clamps.
    r = run(case([255], [voice()], [1]))
    assert r["output"] == [32767], r
    assert r["voices"] == [{"position": None, "fraction": 0}], r

    # A non-looping voice goes idle at its end and adds nothing after it.
    r = run(case([128 + 10, 128 + 20], [voice(end=2)], [4]))
    assert r["output"] == [10 * 256 * 192 >> 6, 20 * 256 * 192 >> 6, 0, 0], r
    assert r["voices"][0]["position"] is None, r

    # A looping voice restarts at the loop start, even when the advance overshoots the end.
    r = run(case([128 + 1, 128 + 2, 128 + 3], [voice(step=0x30000, loop=1, end=2)], [3]))
    assert r["output"] == [768, 2 * 768, 2 * 768], r
    assert r["voices"][0]["position"] == 1, r

    # Fraction carries between samples: step 0.5 repeats each byte twice.
    r = run(case([128 + 1, 128 + 2], [voice(step=0x8000, end=2, loop=0)], [4]))
    assert r["output"] == [768, 768, 1536, 1536], r
    assert r["voices"][0] == {"position": 0, "fraction": 0}, r

    # A 16-bit voice in mono is silent and keeps its state.
    r = run(case([0xFF, 0x7F], [voice(format=3, end=2, fraction=5)], [3]))
    assert r["output"] == [0, 0, 0], r
    assert r["voices"][0] == {"position": 0, "fraction": 5}, r

    # Voices at or past the active count are not mixed.
    r = run(case([255], [voice(), voice()], [1], active=1))
    assert r["voices"][1]["position"] == 0, r

    # Output shifts are arithmetic: at N = 32, -1 * 24 >> 6 is -1, not 0.
    r = run(case([127], [voice(volume=1)], [1], active=32))
    assert r["output"] == [-1], r

    # Products wrap as 32-bit: 127 * 32767 * 768 exceeds int32 and turns negative.
    r = run(case([255], [voice(volume=32767)], [1], active=1))
    assert r["output"] == [-32767], r

    # Pan 15: 15/16 to the first value, none to the second; pan 0 the reverse.
    v = 10 * 256
    first = (v * 15 // 16) * 192 >> 5
    r = run(case([128 + 10], [voice(pan=15)], [1], stereo=True))
    assert r["output"] == [first, 0], r
    r = run(case([128 + 10], [voice(pan=0)], [1], stereo=True))
    assert r["output"] == [0, first], r

    # Pan divisions truncate toward zero: -1 * 1 * 15 / 16 is 0, not -1.
    r = run(case([127], [voice(volume=1, pan=15)], [1], stereo=True))
    assert r["output"] == [0, 0], r

    # 16-bit in stereo: (s * volume) / 256 truncates toward zero (-300 gives -1, so pan 15 gives 0),
    # and the position moves two bytes a sample.
    mem = [0xD4, 0xFE, 0x00, 0x10]  # -300, 4096
    r = run(case(mem, [voice(format=3, volume=1, pan=15, end=4)], [3], stereo=True, active=1))
    assert r["output"] == [0, 0, 15 * 768 >> 5, 0, 0, 0], r
    assert r["voices"][0]["position"] is None, r

    # Zoobarge stereo: 1024 / N and 16-bit voices skipped; its mono is unchanged.
    r = run(case([128 + 10], [voice(pan=15)], [1], stereo=True, variant="zoobarge"))
    assert r["output"] == [(v * 15 // 16) * 256 >> 5, 0], r
    r = run(case(mem, [voice(format=3, pan=15, end=4)], [1], stereo=True, variant="zoobarge"))
    assert r["output"] == [0, 0] and r["voices"][0]["position"] == 0, r
    r = run(case([255], [voice()], [1], variant="zoobarge"))
    assert r["output"] == [32767], r

    # Chunking: 300 mono samples span two chunks and match one long call split anyway.
    mem = [(i * 37) & 0xFF for i in range(200)]
    voices = [voice(step=0x9000, end=200, loop=50), voice(format=1, step=0x14000, end=200, loop=0)]
    one = run(case(mem, voices, [300]))
    split = run(case(mem, voices, [7, 256, 37]))
    assert len(one["output"]) == 300 and one == split, (one, split)
    one = run(case(mem, voices, [300], stereo=True))
    split = run(case(mem, voices, [128, 1, 171], stereo=True))
    assert len(one["output"]) == 600 and one == split, (one, split)

    # Bad input is refused.
    for bad in (case([0], [voice()], [1], active=0),
                case([0], [voice(pan=16)], [1]),
                case([0], [voice(volume=32768)], [1]),
                case([0], [voice(position=1, end=2)], [1])):
        try:
            run(bad)
        except ModelError:
            continue
        raise AssertionError("accepted %r" % (bad,))
    print("selftest passed")


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: %s CASE.json | --selftest\n" % argv[0])
        return 2
    if argv[1] == "--selftest":
        selftest()
        return 0
    try:
        with open(argv[1], encoding="utf-8") as f:
            result = run(json.load(f))
    except (OSError, ValueError, ModelError) as e:
        sys.stderr.write("mixer_model: %s\n" % e)
        return 1
    json.dump(result, sys.stdout)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
