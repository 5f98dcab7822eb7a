#!/usr/bin/env python3
"""Writes the Easy and Hard charts of every song from its score's melody.

    tools/content/chart_songs.py [content/songs]

Each song's melody is the first track of its `music.score` (notation: content/audio/README.md),
read as the bake plays it: its notes are timed from the score's tempo and note lengths through the
form, ties lengthen notes, repeats play again, and the key signature sets the pitches. The charts
take their notes from those times only:

- Easy: the notes on the bar's strong beats and the long notes, at least 0.6 s apart.
- Hard: every melody note at least a fifth of a second after the one before.
- Notes of a half note or longer (Easy), a dotted quarter or longer (Hard) become holds that
  move one lane and end half a beat before the next melody note; the others are swipes where the
  melody leaps (up to the right, down to the left) and taps elsewhere.
- Lanes follow the melody's height, and are then drawn towards the finger's last place so that
  one finger reaches every note: after a note (a hold: its last point) the next note comes at
  least 0.18 s later, and 0.06 s more for every lane the finger crosses (the rule the rhythm tests
  check, tests/rhythm/song_charts_test.cpp).
- Notes begin after the first visible span, the chart's sheet length (4 s).

The charts are written beside the score as Project_Easy.rhythm and Project_Hard.rhythm
(content/songs/CHARTS.md), and their difficulty numbers into the song's header/meta.txt: one step
for every quarter of a note a second. Writing them again from unchanged scores gives the same files.
"""

import pathlib
import re
import sys

TICKS_PER_WHOLE = 1920
SHEET_LENGTH = 4.0
LANES = 4
MIN_GAP = 0.18  # seconds from one note's end to the next note, on the same lane
LANE_TRAVEL = 0.06  # seconds more for every lane the finger crosses
LETTERS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
NOTE = re.compile(r"^([a-gr])([#b=]?)(\d?)(?:/(\d+)(\.?))?$")


# Sharps (positive) or flats (negative) of each key, and the order they come in.
KEYS = {
    "C": 0, "G": 1, "D": 2, "A": 3, "E": 4, "B": 5, "F#": 6, "C#": 7,
    "F": -1, "Bb": -2, "Eb": -3, "Ab": -4, "Db": -5, "Gb": -6, "Cb": -7,
    "Am": 0, "Em": 1, "Bm": 2, "F#m": 3, "C#m": 4, "G#m": 5, "D#m": 6, "A#m": 7,
    "Dm": -1, "Gm": -2, "Cm": -3, "Fm": -4, "Bbm": -5, "Ebm": -6, "Abm": -7,
}


def signature(key):
    """The accidental the key signature gives each letter."""
    count = KEYS[key]
    order = "fcgdaeb" if count > 0 else "beadgcf"
    return {letter: (1 if count > 0 else -1) for letter in order[: abs(count)]}


def read_track(tokens, shifts):
    """A track's music in one section as the bake plays it: its notes (start tick, length in
    ticks, key) and its length. Octave and length carry on from note to note and start again
    from octave 4 and a quarter in each section; a tie lengthens the note it continues; a repeat
    plays its passage again (twice, or as often as `:|N` says)."""
    octave, length, tick, notes = 4, TICKS_PER_WHOLE // 4, 0, []
    tied, repeat = {}, None
    i = 0
    while i < len(tokens):
        token = tokens[i]
        i += 1
        if token == "|" or token.startswith("!"):
            continue
        if token == "|:":
            repeat = (tick, len(notes))
            continue
        if token.startswith(":|"):
            times = int(token[2:] or 2)
            start_tick, first = repeat
            span, last = tick - start_tick, len(notes)
            for k in range(1, times):
                notes += [(t + span * k, n, key) for t, n, key in notes[first:last]]
            tick += span * (times - 1)
            repeat = None
            continue
        tie = token.endswith("~")
        token = token.rstrip("~")
        if token.startswith("["):  # a chord: its lowest note stands for it
            chord = [token[1:]]
            while "]" not in chord[-1]:
                chord.append(tokens[i])
                i += 1
            inner, _, duration = chord[-1].partition("]")
            tie = duration.endswith("~")
            chord[-1] = inner
            token = chord[0] + duration.rstrip("~")
            for other in chord[1:]:
                m = NOTE.match(other)
                if m and m.group(3):
                    octave = int(m.group(3))
        m = NOTE.match(token)
        if not m:
            raise ValueError(f"unreadable token {token!r}")
        letter, accidental, octave_text, divisor, dot = m.groups()
        if divisor:
            length = TICKS_PER_WHOLE // int(divisor)
            if dot:
                length += length // 2
        if letter != "r":
            if octave_text:
                octave = int(octave_text)
            shift = {"#": 1, "b": -1, "=": 0}.get(accidental, shifts.get(letter, 0))
            key = 12 * (octave + 1) + LETTERS[letter] + shift
            if key in tied:
                index = tied.pop(key)
                start, held, _ = notes[index]
                notes[index] = (start, held + length, key)
                if tie:
                    tied[key] = index
            else:
                notes.append((tick, length, key))
                if tie:
                    tied[key] = len(notes) - 1
        tick += length
    return notes, tick


def parse_score(text):
    """The score's tempo, meter, the melody's notes (start tick, length in ticks, key) and the
    tick at which each played section starts."""
    tempo, meter, key, tracks, sections, form, current = 90.0, (4, 4), "C", [], {}, [], None
    for raw in text.splitlines():
        line = re.sub(r"(^|\s)#.*$", "", raw).strip()
        if not line:
            continue
        word = line.split()[0]
        if word == "tempo":
            tempo = float(line.split()[1])
        elif word == "meter":
            beats, unit = line.split()[1].split("/")
            meter = (int(beats), int(unit))
        elif word == "key":
            key = line.split()[1]
        elif word == "track":
            tracks.append(line.split()[1])
        elif word == "section":
            current = line.split()[1]
            sections[current] = {}
        elif word in ("form", "loop"):
            form = line.split()[1:]
        elif word.endswith(":") and current is not None:
            sections[current].setdefault(word[:-1], []).extend(line.split()[1:])

    shifts = signature(key)
    melody, starts, at = [], [], 0
    for name in form:
        section = sections[name]
        lengths = [read_track(tokens, shifts)[1] for tokens in section.values()]
        notes, _ = read_track(section.get(tracks[0], []), shifts)
        melody += [(at + tick, length, key) for tick, length, key in notes]
        starts.append(at)
        at += max(lengths, default=0)
    return tempo, meter, melody, starts


def seconds(ticks, tempo):
    return ticks / (TICKS_PER_WHOLE / 4) * 60.0 / tempo


def strong(tick, section_starts, meter):
    """The first beat of the bar, and in four and six the bar's middle."""
    start = max(s for s in section_starts if s <= tick)
    bar = TICKS_PER_WHOLE * meter[0] // meter[1]
    position = (tick - start) % bar
    return position == 0 or (meter[0] in (4, 6) and position == bar // 2)


def reach(gap):
    """How many lanes the finger can cross in `gap` seconds."""
    return max(0, int((gap - MIN_GAP) / LANE_TRAVEL + 1e-6))


def chart_notes(tempo, meter, melody, starts, hard, leap_size=5):
    beat = 60.0 / tempo
    low = min(key for _, _, key in melody)
    high = max(key for _, _, key in melody)
    hold_ticks = TICKS_PER_WHOLE * 3 // 8 if hard else TICKS_PER_WHOLE // 2
    min_spacing = 0.2 if hard else 0.6

    picked = []
    for index, (tick, length, key) in enumerate(melody):
        time = seconds(tick, tempo)
        if time <= SHEET_LENGTH:
            continue
        if not hard and not (strong(tick, starts, meter) or length >= hold_ticks):
            continue
        if picked and time - picked[-1][0] < min_spacing - 1e-6:
            continue
        nxt = melody[index + 1][0] if index + 1 < len(melody) else tick + length
        prev_key = melody[index - 1][2] if index > 0 else key
        picked.append((time, tick, length, key, seconds(nxt, tempo), prev_key))

    notes = []  # (kind, time, lane, extra)
    finger_lane, finger_free = None, 0.0
    for i, (time, tick, length, key, next_time, prev_key) in enumerate(picked):
        wanted = round((key - low) / max(1, high - low) * (LANES - 1))
        if finger_lane is not None:
            span = reach(time - finger_free)
            lane = min(max(wanted, finger_lane - span), finger_lane + span)
        else:
            lane = wanted
        following = picked[i + 1][0] if i + 1 < len(picked) else next_time + beat
        hold_end = min(time + seconds(length, tempo), following) - beat / 2
        if length >= hold_ticks and hold_end - time >= 0.4:
            # The hold moves one lane, towards where the melody goes next.
            next_key = picked[i + 1][3] if i + 1 < len(picked) else key
            step = 1 if next_key > key else -1 if next_key < key else (1 if lane < 2 else -1)
            to = lane + step if 0 <= lane + step < LANES else lane - step
            halves = max(1, round((hold_end - time) / (beat / 2)))
            notes.append(("hold", time, lane, (hold_end - time, to, halves - 1)))
            finger_lane, finger_free = to, hold_end
            continue
        leap = key - prev_key
        if abs(leap) >= leap_size and i > 0:
            notes.append(("swipe", time, lane, "right" if leap > 0 else "left"))
        else:
            notes.append(("tap", time, lane, None))
        finger_lane, finger_free = lane, time
    return notes


def density(notes):
    """Notes a second, from the first note to the end of the last."""
    first = min(n[1] for n in notes)
    last = max(n[1] + (n[3][0] if n[0] == "hold" else 0) for n in notes)
    return len(notes) / (last - first)


def difficulty_number(notes):
    """The number the song menu shows for a chart: one step for every quarter of a note a second,
    so that 0.5 notes a second is 1 and 2 notes a second is 7."""
    return max(1, int(4 * density(notes) + 0.5) - 1)


def write_meta(path, easy, hard):
    """Puts the charts' difficulty numbers into the song's header (id, composer, easy, hard)."""
    lines = path.read_text().splitlines()
    lines[2:4] = [str(easy), str(hard)]
    path.write_text("\n".join(lines) + "\n")


def number(value):
    text = f"{value:.6f}".rstrip("0").rstrip(".")
    return text or "0"


def write_chart(song, title, tempo, notes, hard):
    lines = [
        f"# {title}: the {'Hard' if hard else 'Easy'} chart, on the melody's notes.",
        "# Written by tools/content/chart_songs.py from music.score.",
        "chart",
        f'name "{title}"',
        'author "Aerivale"',
        f"bpm {number(tempo)}",
        "outTime 2",
        f"difficulty {3 if hard else 1}",
        'audioNames "music" "Tap" "Swipe" "Hold"',
        'music "music"',
    ]
    for lane in range(LANES):
        lines += ["", f"lane {lane}"]
        for kind, time, note_lane, extra in notes:
            if note_lane != lane:
                continue
            if kind == "tap":
                lines.append(f'  tap {number(time)} "Tap"')
            elif kind == "swipe":
                lines.append(f'  swipe {number(time)} {extra} "Swipe"')
            else:
                length, to, steps = extra
                lines.append(f'  hold {number(time)} "Hold" repeat')
                point = f"    to {number(length)} {to}"
                lines.append(point + (f" steps {steps}" if steps else ""))
    return "\n".join(lines) + "\n"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "content/songs")
    for score in sorted(root.glob("*/music.score")):
        text = score.read_text()
        title = text.splitlines()[0].lstrip("# ").split(",")[0]
        tempo, meter, melody, starts = parse_score(text)
        numbers = []
        for hard in (False, True):
            # Leaps of a fourth make the swipes; a melody that leaps so in one direction only
            # takes its smaller leaps too, so that every chart has swipes both ways.
            for leap_size in (5, 4, 3, 2):
                notes = chart_notes(tempo, meter, melody, starts, hard, leap_size)
                if {"left", "right"} <= {n[3] for n in notes if n[0] == "swipe"}:
                    break
            name = "Project_Hard.rhythm" if hard else "Project_Easy.rhythm"
            (score.parent / name).write_text(write_chart(score.parent.name, title, tempo, notes, hard))
            numbers.append(difficulty_number(notes))
            kinds = {k: sum(1 for n in notes if n[0] == k) for k in ("tap", "swipe", "hold")}
            lefts = sum(1 for n in notes if n[0] == "swipe" and n[3] == "left")
            print(
                f"{score.parent.name:11} {'hard' if hard else 'easy'}: {len(notes):3} notes,"
                f" {density(notes):.2f} a second, difficulty {numbers[-1]}; {kinds} left {lefts}"
            )
        write_meta(score.parent / "header" / "meta.txt", *numbers)


if __name__ == "__main__":
    main()
