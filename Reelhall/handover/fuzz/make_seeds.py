#!/usr/bin/env python3
"""Seed inputs for fuzz_handover: channel files as second instances write
them (QDataStream strings: a big-endian byte count, then UTF-16BE), alone,
queued, with a null string, cut short and with a damaged count.

    make_seeds.py CORPUS_DIR
"""
import os
import struct
import sys


def record(text):
    data = text.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    corpus = argv[1]
    os.makedirs(corpus, exist_ok=True)
    one = record("/home/user/Videos/clip one.mkv")
    seeds = {
        "empty": b"",
        "one": one,
        "queue": one + record("/media/disc/BDMV") + record("   ") + record("bluray:///mnt/Über"),
        "null": b"\xff\xff\xff\xff" + one,
        "cut": one[:-3],
        "odd-count": struct.pack(">I", 7) + b"abcdefg",
        "too-long": struct.pack(">I", 20000) + b"\0" * 64,
        "astral": record("\U0001F3AC film.mp4"),
    }
    for name, data in seeds.items():
        with open(os.path.join(corpus, "seed-" + name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
