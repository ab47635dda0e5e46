#!/usr/bin/env python3
"""Seed inputs for fuzz_mount_table and fuzz_volume_id: mount tables as the
kernel writes them (octal escapes of blanks, tabs, newlines, backslashes) and
label pieces of ISO 9660 and UDF images (8-bit and UTF-16 labels).

    make_seeds.py CORPUS_DIR [mount|volume]
"""
import os
import struct
import sys

MOUNTS = {
    "proc": b"sysfs /sys sysfs rw 0 0\n/dev/sr0 /media/user/MY\\040DISC udf ro 0 0\n"
            b"/dev/sda1 / ext4 rw 0 0\n/dev/loop0 /mnt/tab\\011new\\012line\\134 iso9660 ro 0 0\n",
    "odd": b"a\\\\ /b\\0400 x\n\\777 \\08 y\n  \n/dev/x /mnt/\\303\\234\n",
    "stacked": b"/dev/sr0 /media/x udf ro 0 0\n/dev/sr1 /media/x iso9660 ro 0 0\n",
}


def sector(data):
    return data + b"\0" * (2048 - len(data))


def dstring(text, size, wide=False):
    body = (b"\x10" + text.encode("utf-16-be")) if wide else (b"\x08" + text.encode("latin-1"))
    return body + b"\0" * (size - 1 - len(body)) + bytes([len(body)])


def tag(ident):
    return struct.pack("<H", ident) + b"\0" * 14


def volume_seeds():
    iso = sector(b"\x01CD001\x01\0" + b" " * 32 + b"MY_MOVIE".ljust(32))
    anchor = sector(tag(2) + struct.pack("<II", 4 * 2048, 257))
    primary = sector(tag(1) + b"\0" * 8 + dstring("PRIMARY", 32))
    logical = sector(tag(6) + b"\0" * 68 + dstring("Film \u00dc", 128, wide=True))
    end = sector(tag(8))
    sep = b"RHFZ"
    return {
        "iso": iso,
        "udf": b"" + sep + anchor + sep + primary + sep + logical + sep + end,
        "udf-primary-only": b"" + sep + anchor + sep + primary + sep + end,
        "both": iso + sep + anchor + sep + primary + sep + logical,
    }


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    corpus = argv[1]
    kind = argv[2] if len(argv) == 3 else os.path.basename(os.path.normpath(corpus))
    os.makedirs(corpus, exist_ok=True)
    seeds = volume_seeds() if "volume" in kind else MOUNTS
    for name, data in seeds.items():
        with open(os.path.join(corpus, "seed-" + name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
