#!/usr/bin/env python3
"""Seed inputs for fuzz_ferrule from the generated test discs: make_seeds.py OUT_DIR"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "..", "..", "tests", "fixtures", "make_bluray.py")
BDMV = ["BDMV/index.bdmv", "BDMV/MovieObject.bdmv", "BDMV/PLAYLIST/00000.mpls", "BDMV/CLIPINF/00000.clpi",
        "BDMV/STREAM/00000.m2ts", "BDMV/META/DL/bdmt_eng.xml", "BDMV/BACKUP/index.bdmv"]
BDAV = ["BDAV/info.bdav", "BDAV/PLAYLIST/00001.rpls", "BDAV/CLIPINF/00001.clpi", "BDAV/STREAM/00001.m2ts"]
STREAM_BYTES = 192 * 32  # one aligned unit is enough to reach every reader


def read(root, name):
    path = os.path.join(root, name)
    if not os.path.exists(path):
        return b""
    with open(path, "rb") as f:
        data = f.read()
    return data[:STREAM_BYTES] if name.endswith(".m2ts") else data


def main(out):
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        disc = os.path.join(tmp, "both")
        subprocess.run([sys.executable, GENERATOR, "both", disc], check=True)
        for layout, names in ((0, BDMV), (1, BDAV), (2, BDMV + BDAV)):
            seed = bytes([layout]) + b"RHFZ".join(read(disc, n) for n in names)
            with open(os.path.join(out, "seed-%d" % layout), "wb") as f:
                f.write(seed)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
