#!/usr/bin/env python3
"""Writes the seeds of the harnesses of the game's data files from a built
game directory, so that every seed is a file the game's own generators made
(with the harness's choosing bytes in front). Files the data set does not
ship (the player history, the CD cache's list, the end-of-game lines) get
small seeds in the game's own format.

Usage: take_seeds.py <game dir> <cd dir>     (build/test/gamedir build/test/cd)

The saved slot's cabinet and traitor files are written by its harness:
VV_FUZZ_SEED_OUT=<dir> build/test/bin/fuzz_replay_savedslot fuzz/corpus/savedslot
"""
import os
import re
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(harness, name, head, data):
    os.makedirs(os.path.join(ROOT, harness), exist_ok=True)
    with open(os.path.join(ROOT, harness, name), "wb") as f:
        f.write(bytes(head) + data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def first_lines(data, n):
    return b"".join(data.splitlines(keepends=True)[:n])


def history():
    """A short history in the game's record layout (61 bytes a record): actions, a disaster, a war's
    step, a traitor case's event; the starting world has none."""
    recs = b""
    rows = [(0, 3, 5, 6, 1, 0), (1, 12, 174 - 1, 5, 0, 0), (2, 2, 7, 7, 1, 1), (3, 20, 5, 6, 1, 2),
            (4, 25, 11, 12, 0, 0), (5, 4, -1, 30, 1, 3)]
    for i, (t, code, by, to, result, etype) in enumerate(rows):
        recs += struct.pack("<IhhhhhiifhhhhhfI3sidh", 86400 * (t + 1), code, by, to, result, etype, 1000 * i, 50 * i,
                            0.5, -1, -1, -1, -1, -1, 1.5, i, b"\xff\xff\xff", i - 1, 1.0, 0 if i == 5 else -1)
    assert len(recs) == 61 * len(rows)
    return recs


def main():
    game, cd = sys.argv[1], sys.argv[2]
    g = lambda *p: read(os.path.join(game, *p))

    # The shell's small files.
    prez = b"".join(name.ljust(50, b"\0") + bytes([flags]) for name, flags in ((b"Lincoln", 3), (b"x", 0x3C)))
    put("shellfiles", "prezlog.bin", [0, 0], prez)
    for i, f in enumerate(["clue_c01.txt", "clue_u04.txt", "clue_r04.txt", "clue_d04.txt",
                           "clue_l04.txt", "clue_i01.txt", "clue_a04.txt", "clue_hd.txt"]):
        put("shellfiles", "cursor%d.bin" % i, [1, i], g(f))
    put("shellfiles", "cdcache.bin", [2], b"a.cmp\nint1.cmp\n")

    # The simulation's files.
    put("simfiles", "eogdat.bin", [0], b"Your term has ended.\nThe world goes on without you.\n")
    put("simfiles", "history.bin", [1], history())
    put("simfiles", "regions.bin", [2], g("REGIONS.DAT"))
    # The scenario's records that a return to autonomy puts back: numbers.0
    # and country.0 of the installed scenario, for a country the theatre held
    # (12) and for the theatre held by another (a country the game data has).
    for name, bit in (("numbers", 0), ("country", 1)):
        put("initialrecords", name + "_held.bin", [bit, 12], g(name + ".S0"))
        put("initialrecords", name + "_holder.bin", [bit | 2, 40], g(name + ".S0"))
    for k, f in enumerate(["popdsc01.txt", "wrndsc01.txt", "nucdsc01.txt", "appact.fil", "eoycalc.txt",
                           "plyrresp.txt", "cadjs.txt", "condemn1.txt", "condemn2.txt"], start=3):
        put("simfiles", f.replace(".", "_") + ".bin", [k], g(f))

    # The sector screens' files; of the factbook the first entries of each file.
    for book, f in enumerate(["a2f.txt", "g2n.txt", "o2z.txt"]):
        put("sectorfiles", "factbook_" + f.replace(".", "_") + ".bin", [0, book], first_lines(g("cia", f), 260))
    for k, f in enumerate(["CIADATA.FIL", "actadv.fil", "actadv.idx", "actlst.fil", "aidreact.fil",
                           "aidreact.idx", "actdscrp.txt", "ideolgyl.fil"], start=1):
        put("sectorfiles", f.replace(".", "_") + ".bin", [k], g(f))

    # The advisors' files, of the character orv.
    for k, f in enumerate(["prof", "gest", "pass", "clue", "doss"]):
        put("advisorfiles", f + ".bin", [k], g("advisors", "orv", "%s_orv.txt" % f))
    hotspots = ["hotnsab1.txt", "hotnsab3.txt", "hotnsab5.txt", "hotsos1.txt", "hotsod1b.txt", "hotsod1b.txt",
                "hotsod1b.txt", "hotsod1b.txt", "hotcia1.txt", "hotcia1.txt", "hotea1.txt"]
    for k, f in enumerate(hotspots):
        if hotspots.index(f) == k:
            put("advisorfiles", "hot_" + f.replace(".", "_") + ".bin", [5, k], g("hotspots", f))
    put("advisorfiles", "scandal.bin", [6, 3], g("scandal.txt"))
    put("advisorfiles", "scan_adv.bin", [7, 5], g("scan_adv.txt"))
    put("advisorfiles", "scan_pre.bin", [8, 7], g("scan_pre.txt"))
    for which, f in enumerate(["AdvActEl.FIL", "QXtemp2l.fil", "AdvActRl.FIL", "AdvActAl.FIL", "AdvActWO.FIL",
                               "AdvActl.fil", "actnames.fil"]):
        put("advisorfiles", f.replace(".", "_") + ".bin", [9, 6 + which, which], g(f))

    # The staff reports' files, each with a report that reads it.
    templates = ["advrpt0.txt"] + ["advrpt%d%s.txt" % (k, v) for k in (1, 2, 3, 5, 6) for v in "crw"]
    views = {"r": 0, "c": 1, "w": 2}
    files = templates + ["advicel.fil", "advice0l.fil", "advice1l.fil", "advice2l.fil", "advice3l.fil",
                         "advice4l.fil", "advice5l.fil", "advice6l.fil", "ideolgyl.fil", "newsopen.fil",
                         "newsmid.fil", "newsstag.fil", "newsverb.fil", "newsdisa.fil", "Advice0x.idx",
                         "Advice0x.fil", "ActLst.fil", "event.run"]
    kinds = {"advicel.fil": 0, "advice0l.fil": 0, "advice1l.fil": 1, "advice2l.fil": 2, "advice3l.fil": 3,
             "advice4l.fil": 4, "advice5l.fil": 5, "advice6l.fil": 6, "ideolgyl.fil": 1, "Advice0x.idx": 0,
             "Advice0x.fil": 0, "ActLst.fil": 4, "event.run": 4}
    for i, f in enumerate(files):
        if f in templates:
            kind, view = int(f[6]), views.get(f[7], 1)
        else:
            kind, view = kinds.get(f, 4), 1
        if f == "ActLst.fil":
            data = g("actlst.fil")
        elif f == "event.run":
            data = history()
        else:
            data = g(f)
        put("staffreports", "%02d_%s.bin" % (i, f.replace(".", "_")), [i, kind, view], data)

    # The traitor game's files.
    room = g("advisors", "orv", "room_orv.txt")
    put("traitorfiles", "room.bin", [0], room)
    m = re.search(rb"DESC\s+(\d+)\s+(\d+)", room)
    first, count = (int(m.group(1)), int(m.group(2))) if m else (1, 3)
    put("traitorfiles", "desc.bin", [1, first, count], g("advisors", "orv", "desc_orv.txt"))
    put("traitorfiles", "doss.bin", [2], g("advisors", "orv", "doss_orv.txt"))
    prof = g("advisors", "orv", "prof_orv.txt").decode("latin-1")
    table = prof[prof.index("DOSSIER CLUE INDEX TABLE:"):].split("\n")
    ranges = [int(v) for line in table[1:1 + int(table[0].split(":")[1])] for v in re.findall(r"\d+", line)]
    put("traitorfiles", "evidence.bin", [3, len(ranges) // 2] + ranges + [0] * (100 - len(ranges)),
        g("advisors", "orv", "doss_orv.txt"))
    put("traitorfiles", "vrell.bin", [4], g("vrell.txt"))
    put("traitorfiles", "ciadata.bin", [5], g("CIADATA.FIL"))
    put("traitorfiles", "history.bin", [6], history())

    # The system sector's texts and the error messages.
    for k, f in enumerate(["savegame.txt", "scenario.txt", "saveinst.txt", "loadinst.txt", "sceninst.txt",
                           "errmsgs.txt", "cnames.txt", "rnames.txt"]):
        put("gamefiles", f.replace(".", "_") + ".bin", [k], g(f))

    # The Event Vortex's: the history in the country's and in the region's view, a week a slot; its
    # image archive.
    put("vortexfiles", "history_country.bin", [0, 0b011], history())
    put("vortexfiles", "history_region.bin", [0, 0b010], history())
    put("vortexfiles", "vortex_rle.bin", [1], g("vortex.rle"))

    # The installer's: the game's vv.cfg as an earlier installation left it, and the CD's sc.txt.
    put("installfiles", "vv_cfg.bin", [0], g("vv.cfg"))
    put("installfiles", "sc_txt.bin", [1], read(os.path.join(cd, "sc.txt")))


if __name__ == "__main__":
    main()
