#!/usr/bin/env python3
"""Seed inputs for fuzz_disc_root: folder trees as operation/argument pairs
(0 enter a new folder, 1 go up, 2 add a file, 3 change the folder's mode,
4 add a link, 5 add a folder; the argument picks a name or a mode): a DVD,
Blu-ray and audio CD layout with the search starting deep inside, a marker
above a folder others may write, and a link back up.

    make_seeds.py CORPUS_DIR
"""
import os
import sys

# Indexes into the target's names: VIDEO_TS 0, BDMV 1, BDAV 2, video_ts 3,
# Bdmv 4, Track01.cda 5, TRACK2.CDA 6, STREAM 8, "a b" 9, U-umlaut 10, disc 11.
SEEDS = {
    "dvd": [0, 11, 5, 0, 0, 0, 0, 9],
    "bluray-deep": [0, 11, 5, 1, 0, 1, 0, 8, 0, 9],
    "bdav-and-bdmv": [0, 11, 5, 2, 0, 2, 1, 0, 0, 1, 0, 8],
    "cd": [0, 11, 2, 5, 2, 6, 0, 9],
    "shared-between": [5, 0, 0, 11, 3, 2, 0, 9],
    "wrong-case": [0, 11, 5, 3, 5, 4, 0, 10],
    "link-up": [0, 11, 5, 0, 4, 1, 0, 9],
}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    corpus = argv[1]
    os.makedirs(corpus, exist_ok=True)
    for name, ops in SEEDS.items():
        with open(os.path.join(corpus, "seed-" + name), "wb") as f:
            f.write(bytes(ops))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
