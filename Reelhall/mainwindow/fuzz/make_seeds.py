#!/usr/bin/env python3
"""Seed inputs for fuzz_media_list: media lists as the player writes them
(from the shipped template), with odd attribute values, entities, more than
ten records and damaged XML.

    make_seeds.py CORPUS_DIR
"""
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def entry(path, audio=-2, channel=-2, subtitle=-2):
    return ('  <FilePath file="%s" nAudioIndex="%s" nChannelIndex="%s" nSubtitleIndex="%s"/>\n'
            % (path, audio, channel, subtitle))


def document(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<MediaList version="1">\n%s</MediaList>\n' % body).encode()


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    corpus = argv[1]
    os.makedirs(corpus, exist_ok=True)
    seeds = {
        "one": document(entry("/home/user/Videos/a b.mkv", 1, 0, 2)),
        "eleven": document("".join(entry("/media/v%02d.mp4" % n, n) for n in range(11))),
        "odd-values": document(entry("&amp;&lt;x&gt;&#x1F3AC;", "x", "99999999999", "-0x1")
                               + '  <Other><FilePath file="nested"/></Other>\n'),
        "no-root": b'<?xml version="1.0"?>\n<FilePath file="/x"/>',
        "damaged": document(entry("/a"))[:-12],
        "doctype": b'<?xml version="1.0"?><!DOCTYPE m [<!ENTITY e "/x/y">]><m><FilePath file="&e;"/></m>',
        "utf16": '<?xml version="1.0" encoding="UTF-16"?><MediaList><FilePath file="\u00fc"/></MediaList>'
        .encode("utf-16"),
    }
    with open(os.path.join(ROOT, "resources", "medialist.xml"), "rb") as f:
        seeds["template"] = f.read()
    for name, data in seeds.items():
        with open(os.path.join(corpus, "seed-" + name + ".xml"), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
