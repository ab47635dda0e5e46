#!/usr/bin/env python3
"""Seed inputs for fuzz_kvbd_nav: the navigation files of generated folders
(BDAV info.bdav and .rpls playlists, BDMV .mpls playlists and .clpi clip
information).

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
        subprocess.run([sys.executable, os.path.join(ROOT, "tests", "fixtures", "make_bluray.py"), "both", disc],
                       check=True)
        bdav = os.path.join(disc, "BDAV")
        shutil.copy(os.path.join(bdav, "info.bdav"), os.path.join(corpus, "seed-info.bdav"))
        for layout, folder in (("BDAV", "PLAYLIST"), ("BDMV", "PLAYLIST"), ("BDMV", "CLIPINF")):
            for name in sorted(os.listdir(os.path.join(disc, layout, folder))):
                shutil.copy(os.path.join(disc, layout, folder, name),
                            os.path.join(corpus, "seed-%s-%s" % (layout.lower(), name)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
