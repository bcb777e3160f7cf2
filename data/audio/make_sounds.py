"""The sound folder, the music folder, "soundfx.txt" and "music.txt".

A sound's number is its row position in "soundfx.txt": rows 0 to 7 and 1001
to 1055 are played by number, so they use unit type 9999, formation 9 and
event 99, which no unit sound asks for; the unit rows fill the free
positions from 8 on, and filler rows keep the numbers in place.
"""

import os

import waves

FIXED_LOW = ["click.wav", "select.wav", "click.wav", "select.wav", "error.wav",
             "volley.wav", "musket.wav", "gunboat.wav"]
UNUSED_EVENT = 99

# Unit types of "unittype.txt": id -> class.
UNIT_TYPES = {1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 7, 7: 8, 8: 9, 9: 11, 10: 5, 11: 1}


def unit_wave(cls, formation, event):
    foot = cls in (1, 2, 3)
    guns = cls in (7, 8, 9)
    if event in (0, 2):   # a move; 2 a flight
        if event == 2:
            return "drums.wav"
        if guns or cls == 4:
            return "wheels.wav"
        if cls == 5:
            return "gallop.wav" if formation == 0 else "march.wav"
        if cls == 11:
            return "splash.wav"
        return "march.wav"
    if event == 1:
        return "bugle.wav"
    if event == 3:
        if guns:
            return "cannon.wav"
        if cls == 11:
            return "gunboat.wav"
        return "volley.wav" if foot and formation == 1 else "musket.wav"
    if event == 4:
        return "charge.wav"
    if event == 5:
        return "dig.wav"
    if event == 6:
        return "rest.wav"
    return "boom.wav" if guns or cls == 11 else "musket.wav"


def board_wave(n):
    if 1001 <= n <= 1011:
        return ("march.wav", "gallop.wav", "wheels.wav", "march.wav")[(n - 1001) % 4]
    if n <= 1018:
        return "dig.wav"
    if n <= 1024:
        return "bugle.wav"
    if n <= 1031:
        return "rest.wav"
    if n <= 1045:
        return "recall.wav" if n % 2 else "bugle.wav"
    if n <= 1048:
        return ("reveille.wav", "taps.wav", "drums.wav")[n - 1046]
    if n == 1051:
        return "error.wav"
    if n <= 1050:
        return "drums.wav"
    return ("volley.wav", "charge.wav", "cannon.wav", "musket.wav")[n - 1052]


def sound_rows():
    rows = [(9999, 9, UNUSED_EVENT, name) for name in FIXED_LOW]
    for type_id, cls in UNIT_TYPES.items():
        for formation in (0, 1):
            for event in range(8):
                rows.append((type_id, formation, event, unit_wave(cls, formation, event)))
    while len(rows) < 1001:
        rows.append((9999, 9, UNUSED_EVENT, "click.wav"))
    for n in range(1001, 1056):
        rows.append((9999, 9, UNUSED_EVENT, board_wave(n)))
    return rows


def soundfx_text():
    lines = ["Sound effects: a row's position (from 0) is its sound number",
             "UnitType\tFormation\tEvent\tWave"]
    for row in sound_rows():
        lines.append("%d\t%d\t%d\t%s" % row)
    return "\n".join(lines) + "\n"


# Built-in tunes by file name, and the tunes of each music id.
TUNES = {
    "intro.wav": (101, 9, "major", 0.24), "cmdtent.wav": (102, 7, "minor", 0.3),
    "camp1.wav": (103, 7, "major", 0.26), "camp2.wav": (104, 7, "major", 0.2),
    "eog.wav": (105, 8, "minor", 0.34), "casrpt.wav": (106, 7, "minor", 0.28),
    "night1.wav": (107, 7, "minor", 0.4), "night2.wav": (108, 7, "minor", 0.36),
}
for k in range(1, 6):
    TUNES["scrl%dh.wav" % k] = (110 + k, 8, "major", 0.18 + 0.01 * k)
    TUNES["scrl%da.wav" % k] = (120 + k, 8, "minor", 0.2 + 0.01 * k)

MUSIC = {
    0: ["intro.wav"], 1: ["cmdtent.wav"], 2: ["camp1.wav", "camp2.wav"],
    3: ["scrl1a.wav"], 4: ["scrl1h.wav"], 5: ["casrpt.wav"], 6: ["eog.wav"],
    7: ["eog.wav"], 8: ["casrpt.wav"], 9: ["camp2.wav"], 10: ["camp1.wav"], 11: ["eog.wav"],
    12: ["cmdtent.wav", "camp1.wav"], 13: ["casrpt.wav"], 14: ["night1.wav", "night2.wav"],
    15: ["scrl1a.wav", "scrl2a.wav", "scrl3a.wav"], 16: ["scrl1h.wav", "scrl2h.wav", "scrl3h.wav"],
    17: ["scrl4h.wav", "scrl4a.wav", "scrl5h.wav"], 18: ["scrl5a.wav", "scrl2h.wav"],
    19: ["scrl1h.wav"],
}


def music_text():
    lines = ["Music: one line for each music id 0 to 19, then its tunes (1 to 11)",
             "in the music folder. Lines that do not begin with a digit are notes."]
    for music_id in range(20):
        lines.append("\t".join([str(music_id)] + MUSIC[music_id]))
    return "\n".join(lines) + "\n"


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("ascii")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def make(game_dir):
    sound = os.path.join(game_dir, "common", "sound")
    music = os.path.join(game_dir, "common", "music")
    tables = os.path.join(game_dir, "tables")
    for d in (sound, music, tables):
        os.makedirs(d, exist_ok=True)
    for name, make_wave in waves.EFFECTS.items():
        write_if_changed(os.path.join(sound, name), waves.wave_bytes(make_wave()))
    for name, (seed, seconds, scale, tempo) in TUNES.items():
        write_if_changed(os.path.join(music, name),
                         waves.wave_bytes(waves.tune(seed, seconds, scale, tempo)))
    write_if_changed(os.path.join(tables, "soundfx.txt"), soundfx_text())
    write_if_changed(os.path.join(tables, "music.txt"), music_text())
