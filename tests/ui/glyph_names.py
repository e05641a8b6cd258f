#!/usr/bin/env python3
"""Checks the glyph order's code points against their Unicode names.

Usage: glyph_names.py FILE, where FILE holds the 143 code points in order,
one hexadecimal number a line. The expected names are the characters the
table of the bitmap fonts lists, position by position.
"""
import sys
import unicodedata


def expected():
    names = [f"LATIN CAPITAL LETTER {c}" for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
    names += ["DIGIT " + d for d in "ZERO ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE".split()]
    names += ["EXCLAMATION MARK", "DOLLAR SIGN", "APOSTROPHE", "HYPHEN-MINUS", "COMMA", "FULL STOP",
              "QUESTION MARK", "COLON", "SOLIDUS", "PLUS SIGN", "LEFT PARENTHESIS", "RIGHT PARENTHESIS",
              "EQUALS SIGN", "LEFT CURLY BRACKET", "RIGHT CURLY BRACKET", "COMMERCIAL AT"]
    names += [f"LATIN SMALL LETTER {c}" for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]

    def accented(letters, mark):
        return ([f"LATIN CAPITAL LETTER {c} WITH {mark}" for c in letters] +
                [f"LATIN SMALL LETTER {c} WITH {mark}" for c in letters])

    names += accented("AEIOU", "GRAVE")
    names += accented("AEIOUY", "ACUTE")
    names += accented("AEIOU", "CIRCUMFLEX")
    names += accented("ANO", "TILDE")
    names += accented("AEIOUY", "DIAERESIS")
    names += ["LATIN CAPITAL LETTER A WITH RING ABOVE", "LATIN SMALL LETTER A WITH RING ABOVE",
              "LATIN CAPITAL LETTER AE", "LATIN SMALL LETTER AE", "LATIN SMALL LETTER I WITH CIRCUMFLEX",
              "POUND SIGN", "LATIN CAPITAL LETTER C WITH CEDILLA", "LATIN SMALL LETTER C WITH CEDILLA",
              "LATIN CAPITAL LETTER ETH", "LATIN SMALL LETTER ETH", "LATIN CAPITAL LETTER O WITH STROKE",
              "LATIN SMALL LETTER O WITH STROKE", "INVERTED QUESTION MARK", "INVERTED EXCLAMATION MARK",
              "LATIN SMALL LETTER SHARP S"]
    return names


def main():
    with open(sys.argv[1]) as f:
        points = [int(line, 16) for line in f if line.strip()]
    names = expected()
    assert len(names) == 143, len(names)
    bad = 0
    if len(points) != len(names):
        print(f"{len(points)} code points, expected {len(names)}")
        return 1
    for position, (point, name) in enumerate(zip(points, names)):
        actual = unicodedata.name(chr(point), "<unnamed>")
        if actual != name:
            print(f"position {position}: U+{point:04X} is {actual}, expected {name}")
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
