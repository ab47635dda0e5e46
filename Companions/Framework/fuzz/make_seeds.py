#!/usr/bin/env python3
"""Seed inputs for fuzz_settings and fuzz_product_info: INI files as the
player writes them and as product.ini ships, with values of other types
than the readers expect (lists, byte arrays, variants, numbers as words).

    make_seeds.py CORPUS_DIR
"""
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

SEEDS = {
    "settings": b"[General]\nLanguage=de\nSkin=dark\nAutoRun=true\nAudioPassthrough=0\n"
                b"\n[Snapshot]\nFolder=/home/user/Pictures/\nFormat=PNG\n\n[Update]\nAutoUpdate=false\nMode=2\n",
    "wrong-types": b"[General]\nLanguage=@ByteArray(\\0\\x1)\nSkin=a, b, c\nAutoRun=maybe\n"
                   b"[Update]\nMode=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QPoint\\0\\0\\0\\0\\x1)\nAutoUpdate=@Invalid()\n"
                   b"[Preview]\nvolume=1e400\nenableVolume=\"\"\n[MainWindow]\ngeometry=@Size(1 2)\n",
    "escapes": b"[General]\n%U4E2D=\"quoted \\\"value\\\"\"\nVideo%2FOutput=x\\\n  continued\n"
               b"[Recent]\nFile0=\"/media/a b/\\xfc.mkv\"\n; comment\n# other\n",
    "bom": b"\xef\xbb\xbf[Product]\nbrand=Reelhall\nproductName/de=Reelhall\n",
    "broken": b"[General\nno equals sign\n",
    "binary": b"\x00\x01\x02[General]\nLanguage=\xff\n",
}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    corpus = argv[1]
    os.makedirs(corpus, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(corpus, "seed-" + name + ".ini"), "wb") as f:
            f.write(data)
    product = os.path.join(ROOT, "resources", "product.ini")
    if os.path.exists(product):
        with open(product, "rb") as src, open(os.path.join(corpus, "seed-product.ini"), "wb") as f:
            f.write(src.read())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
