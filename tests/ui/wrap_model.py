#!/usr/bin/env python3
"""A model of the bitmap-font fitting and wrapping rules, as an independent
check of the engine's.

Usage: wrap_model.py FILE. FILE is JSON: {"space": s, "spacing": g,
"lineHeight": h, "glyphs": {code point: blob width, ...} (characters that
have a glyph), "cases": [{"text": [code points], "start", "end", "width",
"mode", "fit", "back", "measure": [w, h, most characters]}]}. Every case's
results are recomputed from the rules and compared.
"""
import json
import sys


class Font:
    def __init__(self, spec):
        self.space = spec["space"]
        self.spacing = spec["spacing"]
        self.line = spec["lineHeight"]
        self.glyphs = {int(k): v for k, v in spec["glyphs"].items()}

    def advance(self, c):
        """Advance plus spacing: a space or a character without a glyph takes
        the space width and no spacing; a glyph its width and the spacing."""
        if c == 0x20 or c not in self.glyphs:
            return self.space
        return self.glyphs[c] + self.spacing


def char_at(text, i):
    return text[i] if i < len(text) else 0  # the terminator


def fit(font, text, start, width, mode):
    n = len(text)
    if n < 1:
        return 0
    if start >= n:
        return n - start
    last_space = start
    total = 0
    i = start
    while True:
        c = text[i]
        total += font.advance(c)
        if c == 0x20:
            last_space = i
        if c == 0x0A:
            return i - start
        if total > width:
            break
        if i + 1 >= n:
            return n - start
        i += 1
    if last_space - start != 0 and mode == 0:
        return last_space - start
    return i - 1


def fit_back(font, text, end, width, mode):
    if end < 1:
        return 0
    last_space = end
    total = 0
    for i in range(end, -1, -1):
        c = char_at(text, i)
        total += font.advance(c)
        if c == 0x20:
            last_space = i
        if c == 0x0A:
            return end - i
        if total > width:
            if end - last_space != 0 and mode == 0:
                return end - last_space
            return end - i - 1
    return end


def measure(font, text, width):
    w = h = most = 0
    p = 0
    while True:
        rest = text[p:]
        n = fit(font, rest, 0, width, 0)
        if n < 1:
            break
        most = max(most, n)
        h += font.line
        w = max(w, sum(font.advance(c) for c in rest[:n]))
        p += n
        if char_at(text, p) in (0x20, 0x0A):
            p += 1
    return [w, h, most]


def main():
    with open(sys.argv[1]) as f:
        spec = json.load(f)
    font = Font(spec)
    bad = 0
    for k, case in enumerate(spec["cases"]):
        text = case["text"]
        got = {
            "fit": fit(font, text, case["start"], case["width"], case["mode"]),
            "back": fit_back(font, text, case["end"], case["width"], case["mode"]),
            "measure": measure(font, text, case["width"]),
        }
        for key, value in got.items():
            if case[key] != value:
                bad += 1
                if bad <= 10:
                    print(f"case {k} {key}: engine {case[key]}, model {value}; text {text} start {case['start']} "
                          f"end {case['end']} width {case['width']} mode {case['mode']}")
    print(f"{len(spec['cases'])} cases, {bad} differences")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
