#!/usr/bin/env python3
"""Seed inputs for fuzz_kvbd_nav: the BDAV navigation files of a generated
folder (info.bdav and the .rpls playlists).

    make_seeds.py CORPUS_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    corpus = argv[1]
    os.makedirs(corpus, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        disc = os.path.join(tmp, "disc")
        subprocess.run([sys.executable, os.path.join(ROOT, "tests", "fixtures", "make_bluray.py"), "bdav", disc],
                       check=True)
        bdav = os.path.join(disc, "BDAV")
        shutil.copy(os.path.join(bdav, "info.bdav"), os.path.join(corpus, "seed-info.bdav"))
        for name in sorted(os.listdir(os.path.join(bdav, "PLAYLIST"))):
            shutil.copy(os.path.join(bdav, "PLAYLIST", name), os.path.join(corpus, "seed-" + name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
