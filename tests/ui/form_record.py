#!/usr/bin/env python3
"""Writes a form record built with struct at the documented offsets, as an
independent check of the engine's reader: a header and two control records
(an image and a label), every multi-byte field big-endian.

Usage: form_record.py OUT
"""
import struct
import sys


def header():
    frame = struct.pack(">8H", 410, 411, 412, 413, 414, 415, 416, 417)
    rest = struct.pack(">B3HBHBH", 201, 420, 421, 422, 202, 100, 203, 0xFFFF)
    colours = struct.pack(">BBBBBBBB", 204, 10, 20, 30, 205, 40, 50, 60)
    sizes = struct.pack(">6H", 0, 0xFFFF, 0xFFFF, 2, 8, 2)
    record = frame + rest + colours + sizes
    assert len(record) == 49
    return record


def control_header(ident, kind, x_mode, x_ref, x_value, y_mode, y_ref, y_value, align, neighbours):
    record = struct.pack(">HBBHHBHHB4H", ident, kind, x_mode, x_ref, x_value, y_mode, y_ref, y_value, align,
                         *neighbours)
    assert len(record) == 22
    return record


def main():
    image = control_header(7, 7, 0, 0xFFFF, 4, 0, 0xFFFF, 0xFFF2, 2, (1, 2, 3, 0xFFFF))
    image += struct.pack(">HBHH", 452, 99, 0xFFFF, 6)
    assert len(image) == 29
    label = control_header(8, 3, 0x82, 7, 12, 0x84, 7, 2, 1, (0xFFFF,) * 4)
    label += struct.pack(">HHHH", 0xFFFF, 5, 0xFFFF, 100)
    assert len(label) == 30
    with open(sys.argv[1], "wb") as f:
        f.write(header() + image + label)
    return 0


if __name__ == "__main__":
    sys.exit(main())
