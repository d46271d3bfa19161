#!/usr/bin/env python3
"""Writes the picture loader's seed corpus: one tiny valid picture of each format.

The fuzzer mutates these, so each one stays small and uses the features the loader must get
through: a GIF with a transparent index and an extension block, an RGBA PNG, a padded 24-bit
BMP and a baseline JPEG. The regression-*.jpg files beside them are inputs the fuzzer once
failed on; they are kept by hand, not written here.

Usage: make_picture_corpus.py [folder]   (default: fuzz/corpus/picture beside this script)
"""
import pathlib
import struct
import sys
import zlib


def gif():
    palette = [0xFF0000, 0x00FF00, 0x123456, 0xFFFFFF]
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", 3, 2, 0xF1, 0, 0))
    for rgb in palette:
        out += bytes([rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF])
    out += bytes([0x21, 0xF9, 4, 0x01, 0, 0, 3, 0])  # index 3 is transparent
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, 3, 2, 0) + bytes([8])
    # Single-pixel 9-bit LZW codes after a clear, then the end code: no real compression.
    codes = [256, 0, 1, 2, 3, 3, 0, 257]
    bits, count, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    out += bytes([len(data)]) + data + b"\x00\x3B"
    return bytes(out)


def png():
    pixels = [0xFF0000FF, 0x00FF00FE, 0xFFFFFF00, 0x12345601, 0xFF000000, 0x010203FF]
    raw = b"".join(b"\x00" + b"".join(struct.pack(">I", p) for p in pixels[y * 3:y * 3 + 3])
                   for y in range(2))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 3, 2, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def bmp():
    width, height = 3, 2
    rows = [[0xFF0000, 0x00FF00, 0x0000FF], [0x123456, 0xFFFFFF, 0x010203]]
    stride = (width * 3 + 3) & ~3
    out = bytearray(b"BM" + struct.pack("<IIII", 54 + stride * height, 0, 54, 40))
    out += struct.pack("<iiHHIIiiII", width, height, 1, 24, 0, stride * height, 2835, 2835, 0, 0)
    for row in reversed(rows):  # bottom row first
        line = b"".join(bytes([p & 0xFF, (p >> 8) & 0xFF, p >> 16]) for p in row)
        out += line + bytes(stride - len(line))
    return bytes(out)


def jpeg():
    # 8 x 8 grey, every coefficient 0: one-code Huffman tables, a scan of two 0 bits.
    out = bytearray(b"\xFF\xD8\xFF\xDB\x00\x43\x00" + bytes([1] * 64))
    out += bytes([0xFF, 0xC0, 0x00, 0x0B, 8, 0, 8, 0, 8, 1, 1, 0x11, 0])
    for table_class in (0x00, 0x10):
        out += bytes([0xFF, 0xC4, 0x00, 0x14, table_class, 1]) + bytes(16)
    out += bytes([0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0, 0x3F, 0xFF, 0xD9])
    return bytes(out)


def main():
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else (
        pathlib.Path(__file__).resolve().parent / "corpus" / "picture")
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in (("transparent.gif", gif), ("alpha.png", png), ("padded.bmp", bmp),
                       ("grey.jpg", jpeg)):
        (folder / name).write_bytes(make())


if __name__ == "__main__":
    main()
