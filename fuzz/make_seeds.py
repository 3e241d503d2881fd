#!/usr/bin/env python3
"""Writes the harnesses' small hand-made seeds into fuzz/corpus/<harness>/.

Run from the source root; the files it writes are kept in the repository.
Seeds taken from the built game directory are copied by hand (see README).
"""
import os
import re
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(harness, name, data):
    os.makedirs(os.path.join(ROOT, harness), exist_ok=True)
    with open(os.path.join(ROOT, harness, name), "wb") as f:
        f.write(data)


def chunk(kind, body):
    return struct.pack("<IH", 6 + len(body), kind) + body


def frame(chunks):
    body = b"".join(chunks)
    return struct.pack("<IHH8s", 16 + len(body), 0xF1FA, len(chunks), b"\0" * 8) + body


def flc(w, h, frames):
    data = b""
    second = 128
    for i, f in enumerate(frames):
        if i == 1:
            second = 128 + len(data)
        data += f
    head = bytearray(128)
    struct.pack_into("<IHHHHH", head, 0, 128 + len(data), 0xAF12, len(frames) - 1, w, h, 8)
    struct.pack_into("<I", head, 16, 70)
    struct.pack_into("<II", head, 80, 128, second)
    return bytes(head) + data


def flc_seeds():
    w, h = 16, 8
    palette = struct.pack("<H", 1) + bytes([0, 0]) + bytes(i & 0xFF for i in range(768))
    byterun = b""
    for _ in range(h):
        byterun += bytes([0, 0xFE, 7]) + bytes([0xFC]) + bytes([1, 2, 3, 4])  # run then literals
    delta = struct.pack("<H", 2) + struct.pack("<h", -1) + struct.pack("<H", 1) + bytes([0, 1, 5, 6]) \
        + struct.pack("<H", 1) + bytes([2, 0xFE, 9, 9])
    copy = bytes(w * h)
    frames = [
        frame([chunk(4, palette), chunk(15, byterun)]),
        frame([chunk(7, delta)]),
        frame([chunk(16, copy)]),
        frame([chunk(7, struct.pack("<H", 0))]),
    ]
    return flc(w, h, frames)


def rle_image(stream, save):
    return struct.pack("<ii", 8 + len(stream), save) + stream


def rle_seeds():
    a = bytes([3, 10, 7, 2, 1, 4, 3, 1, 2, 3, 2, 1, 1, 2, 3, 5, 9, 0])
    b = bytes([5, 3, 4, 4, 9, 8, 7, 6, 2, 1, 3, 200, 1, 0])
    return rle_image(a, 13) + rle_image(b, 204)


def pcx(w, h):
    head = bytearray(128)
    struct.pack_into("<BBBBhhhhhh", head, 0, 10, 5, 1, 8, 0, 0, w - 1, h - 1, 72, 72)
    struct.pack_into("<BBhh", head, 64, 0, 1, w + (w & 1), 1)
    body = b""
    for y in range(h):
        row = bytes((x * 7 + y) & 0xFF for x in range(w + (w & 1)))
        body += bytes([0xC4, row[0]]) + bytes(b if b < 0xC0 else 0x3F for b in row[4:])
    pal = bytes([12]) + bytes((i * 5) & 0xFF for i in range(768))
    return bytes(head) + body + pal


def main():
    put("flc", "tiny.flc", flc_seeds())
    # The streamed harness takes three bytes of ring size, two of fill step
    # and one of loops before the file.
    f = flc_seeds()
    put("flcstream", "whole.flc", struct.pack("<I", len(f))[:3] + struct.pack("<H", 64) + b"\1" + f)
    put("flcstream", "ring.flc", struct.pack("<I", 700)[:3] + struct.pack("<H", 100) + b"\2" + f)
    put("rle", "two.rle", rle_seeds())
    put("pcx", "small.pcx", pcx(9, 5))
    adpcm = bytes((i * 37 + 11) & 0xFF for i in range(600))
    put("cmp", "bits8.cmp", b"\0" + adpcm)
    put("cmp", "bits16loop.cmp", b"\3" + adpcm)
    ops = [(0, 0x00), (1, 0), (1, 0), (4, 40), (6, 4), (1, 0), (2, 0), (0, 0x05), (1, 1), (7, 0x81),
           (8, 0x02), (1, 2), (3, 0), (9, 10), (10, 1), (4, 200), (5, 0), (0, 0x07), (1, 3), (1, 3)]
    put("sampledb", "restart.ops", bytes([len(ops)]) + b"".join(bytes(o) for o in ops) + adpcm * 8)
    # Inputs that once found a fault, kept as replays.
    # A sample of slot 6 whose sound is freed and loaded again, then started.
    ops = [(7, 6), (8, 6), (2, 10), (7, 6), (1, 2), (4, 200)]
    put("sampledb", "reload.ops", bytes([len(ops)]) + b"".join(bytes(o) for o in ops) + adpcm * 8)
    put("frameevents", "reload.evt", b"5\n-1 0 0 s.cmp\n-1 1 0 0\n-1 4 0\n-1 0 0 s.cmp\n-1 2 0\n")
    # A fill record whose pixel count asks for 2 GiB.
    fill = struct.pack("<i", 0) + struct.pack("<i", -1) * 173 + struct.pack("<ii", 0, 0x7FFFFFFF) + bytes([3, 3, 0])
    put("mapfill", "count2g.map", struct.pack("<H", len(fill)) + fill)
    # A player history whose last record is torn, and a new player logging in after it.
    put("shellfiles", "prezlog_torn.bin", bytes([0, 3]) + b"Lincoln".ljust(50, b"\0") + bytes([3]) + b"Z" * 9)
    # A profile whose names are longer than any buffer the full name goes into.
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, "data", "advisors", "orv", "prof_orv.txt"), "rb") as f:
        prof = f.read()
    for label in (b"TITLE:", b"FIRST NAME:", b"LAST NAME:"):
        prof = re.sub(re.escape(label) + rb"[^\r\n]*", label + b" " + b"N" * 200, prof, count=1)
    put("advisorfiles", "prof_longnames.bin", bytes([0]) + prof)
    # A speech stream (the harness's own sound) opened, started, started
    # again and closed.
    put("frameevents", "startedtwice.evt", b"4\n-1 5 s.cmp\n-1 6\n-1 6\n-1 10\n")
    # A sample (the script itself, read as sound) started to repeat for ever
    # (repeat byte 0xDD) and waited for unskippably.
    cmds = bytes([13, 0, 0xFF]) + b"in.cin\0" + bytes([15, 0, 0xDD, 16, 0, 0, 0])
    put("cin", "foreverwait.cin", struct.pack("<i", 4 + len(cmds)) + cmds)
    # The saved traitor block with its phase start in 1901, in a slot read as
    # one saved before manifests (top bit), so that it reaches its reader.
    with open(os.path.join(ROOT, "savedslot", "vrell.bin"), "rb") as f:
        vrell = bytearray(f.read())
    struct.pack_into("<i", vrell, 6, -0x80000000)
    vrell[0] |= 0x80
    put("savedslot", "vrell_phasestart.bin", bytes(vrell))
    # The harness's new world's misc file (a month in, a threat queued for the
    # next day) with one figure out of its range, in a slot read as one saved
    # before manifests (top bit): a popularity that overflowed the weekly
    # change's 16 bits, a tariff that overflowed the budget's whole
    # thousandths, a clock ten years past the queue.
    with open(os.path.join(ROOT, "savedslot", "misc_newworld.bin"), "rb") as f:
        misc = f.read()
    def misc_with(fmt, offset, value):
        b = bytearray(misc)
        b[0] |= 0x80
        struct.pack_into(fmt, b, 1 + offset, value)
        return bytes(b)
    put("savedslot", "misc_popularity.bin", misc_with("<f", 4, 33000.0))
    put("savedslot", "misc_tariff.bin", misc_with("<d", 49 + 8 * 6, 32.768))
    clock = struct.unpack_from("<I", misc, 1)[0]
    put("savedslot", "misc_clockpast.bin", misc_with("<I", 0, clock + 3653 * 86400))
    # A monthly popularity drift of 20000 points (the month's change once
    # overflowed 16 bits), and a clock on 1 July 2060 with the queue emptied
    # (bit 5), so that only the clock's own range holds it.
    put("savedslot", "misc_drift.bin", misc_with("<d", 49 + 8 * 35, 20000.0))
    b = bytearray(misc_with("<I", 0, 2129968800))
    b[0] |= 0x20
    put("savedslot", "misc_clock2060.bin", bytes(b))
    scenario_seeds(misc)
    drivefile_seeds()


def scenario_seeds(misc):
    """The scenario harness's files: its list, its queue and the scenario's
    files (the cleared records of its world, the state files the saved-slot
    harness's world saved), each behind the byte that chooses it."""
    def slot_seed(name):
        with open(os.path.join(ROOT, "savedslot", name), "rb") as f:
            return f.read()[1:]
    put("scenario", "scenlist.bin", bytes([0]) + b"country.run\nnumbers.fil\nmorenums.fil\nstrategy.run\n"
        b"asset.run\nregion.run\nworld.run\nevent.run\nmisc.\nmisc2.\nfallflag.\nqueue.\n")
    put("scenario", "scenlist_short.bin", bytes([0]) + b"country.run\nmisc.\nfallflag.\nnumbers.fil")
    put("scenario", "queue_s0.bin", bytes([1]) + slot_seed("queue_threat.bin"))
    records = [("country", 174 * 202), ("numbers", 174 * 61), ("morenums", 174 * 31), ("strategy", 174 * 160),
               ("asset", 174 * 180), ("region", 17 * 210), ("world", 306)]
    for i, (stem, size) in enumerate(records):
        put("scenario", stem + ".bin", bytes([2 + i]) + bytes(size))
    put("scenario", "event.bin", bytes([9, 1, 2, 3]))
    put("scenario", "misc.bin", bytes([10]) + misc[1:])
    put("scenario", "misc2.bin", bytes([11]) + slot_seed("misc2.bin"))
    put("scenario", "fallflag.bin", bytes([12]) + slot_seed("fallflag.bin"))
    put("scenario", "queue.bin", bytes([13]) + slot_seed("queue.bin"))


def drivefile_seeds():
    """drives.cfg: '@' stands for the harness's scratch directory."""
    put("drivefile", "drives.bin", b"D=@/a\nE=@/b/c\r\nF=@/b/../a\n")
    put("drivefile", "mixed.bin", b"c=@\nG=relative/dir\nH=/no/such/dir\nI@x\n\nJ=@/a/file.txt\nK=@/b\n")
    put("drivefile", "long.bin", b"L=@/" + b"b/" * 600 + b"\n")


if __name__ == "__main__":
    main()
