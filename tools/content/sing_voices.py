#!/usr/bin/env python3
"""Gives every guidance line its voice in the two voice packs, "jp" and "sc".

    tools/content/sing_voices.py [--content content] [--check]

A voice is no recorded speech: it is a short phrase of soft sung syllables, written as a score
(notation: content/audio/README.md) that the bake renders like every other sound. For each row of
the guidance tables (text/Tutorial_*.csv) that has a speaker, this script

- names the row's voice in the "cv" column of every Tutorial_ file: the row's own id, unless the
  column already names one;
- writes the scores audio/cv/jp/<voice>.score and audio/cv/sc/<voice>.score, and removes the
  scores that no row names any more.

The phrase follows the line: the simplified Chinese text gives its syllables (a character is a
syllable, a run of Latin letters or digits about one per two and a half characters) and its
breaths (a pause at each comma, a longer one at each full stop; a question rises at its end).
The "sc" pack sings one syllable a character, each with a tone of its own (level, rising,
dipping, falling) over sibilant onsets; the "jp" pack sings more and quicker syllables, evenly
timed and on level pitches that step up after a phrase's first one and fall after its accent,
over harder onsets. Both are capped so that a long line gets a phrase of under six seconds.

Each speaker sings in its own voice (`VOICES`: the sound font's sung voices in a register of
their own, with a soft double of the speaker's character); a speaker the table does not know
gets the default voice. The same line always gets the same phrase: the notes are drawn from a
generator seeded by the voice's name and pack. With --check nothing is written: the script says
what it would change and exits with 1 when anything would.
"""

import argparse
import csv
import hashlib
import io
import pathlib
import random
import re
import sys

PACKS = ("jp", "sc")

# Voices by the speaker's English name. `sung` and `hum` are the programs of the open and the
# closed vowels, `base` the key the phrase centres on (MIDI), `double` a soft instrument on the
# phrase's stressed syllables, `pan` where the speaker stands.
VOICES = {
    "Veyla": dict(sung="choir_aahs", hum="voice_oohs", base=67, double=None, pan=-6),
    "Crystal": dict(sung="synth_voice", hum="pad_choir", base=74, double="celesta", pan=8),
    "Mossa": dict(sung="voice_oohs", hum="voice_oohs", base=77, double="pan_flute", pan=8),
    "Bun the Bearcat": dict(sung="choir_aahs", hum="voice_oohs", base=55, double="vibraphone", pan=8),
    "Puff": dict(sung="synth_voice", hum="voice_oohs", base=81, double="recorder", pan=8),
}
DEFAULT_VOICE = dict(sung="voice_oohs", hum="choir_aahs", base=64, double=None, pan=0)

# Per pack: quarter notes a minute (a syllable is an eighth), the longest phrase in seconds (the
# reverb's tail rings on after it), the length of a breath group's last syllable in ticks,
# syllables per character of the Chinese text, and the onsets with their weights: a consonant is
# a short breath of band-passed noise at a pitch (MIDI) for a length (ticks), or None.
PACK = {
    "sc": dict(tempo=132, longest=4.6, last=480, per_char=1.0,
               onsets=[("sh", 103, 90, 4), ("x", 108, 90, 4), ("s", 112, 120, 3), ("zh", 101, 60, 2),
                       ("h", 86, 90, 2), (None, 0, 0, 5)]),
    "jp": dict(tempo=184, longest=4.6, last=360, per_char=1.4,
               onsets=[("k", 98, 60, 5), ("t", 96, 60, 4), ("s", 110, 90, 3), ("h", 84, 90, 2),
                       (None, 0, 0, 7)]),
}
# The voices are many, short and soft: a lower encoding quality than the effects' halves the
# packs, and what it takes away lies above 16 kHz.
QUALITY = 0.2
PENTATONIC = (0, 2, 4, 7, 9)
PAUSE_COMMA = 240  # ticks
PAUSE_STOP = 480
LEAD_IN = 30  # a breath before the first syllable, so the clip starts from silence
BREAKS = re.compile(r"[，。！？、；：…—,.!?;:]+")
STOPS = set("。！？.!?")
LATIN = re.compile(r"[A-Za-z0-9]+")
TAG = re.compile(r"\{[^}]*\}|<[^>]*>")


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))


def texts(content, code):
    return {row[0]: row[1] for row in read_csv(content / "text" / f"TEXT_{code}.csv") if len(row) > 1}


def line_text(row, header, table):
    content = row[header.index("Content")]
    localized = row[header.index("localized")].strip().lower() == "true"
    return table.get(content, content) if localized else content


def segments(text):
    """The text's breath groups: (syllables, ends a sentence, is a question), in order."""
    text = TAG.sub("", text)
    groups = []
    position = 0
    for match in list(BREAKS.finditer(text)) + [None]:
        end = match.start() if match else len(text)
        part = text[position:end]
        marks = match.group() if match else "."
        position = match.end() if match else len(text)
        syllables = sum(max(1, round(len(run) / 2.5)) for run in LATIN.findall(part))
        syllables += sum(1 for ch in LATIN.sub("", part) if "\u3400" <= ch <= "\u9fff")
        if syllables:
            groups.append([syllables, any(m in STOPS for m in marks), "?" in marks or "？" in marks])
    return groups or [[2, True, False]]


def shape(groups, pack):
    """Scales the groups to the pack's syllables per character, then shortens the longest ones
    (and at last drops the final ones) until the phrase fits the pack's longest phrase."""
    settings = PACK[pack]
    shaped = [[max(1, round(g[0] * settings["per_char"])), g[1], g[2]] for g in groups]
    seconds_per_tick = 60 / settings["tempo"] / 480

    def length(phrase):
        ticks = sum(count * 240 + settings["last"] - 240 for count, _, _ in phrase)
        ticks += sum(PAUSE_STOP if stop else PAUSE_COMMA for _, stop, _ in phrase[:-1])
        return ticks * seconds_per_tick

    while length(shaped) > settings["longest"]:
        longest = max(range(len(shaped)), key=lambda i: shaped[i][0])
        if shaped[longest][0] > 2:
            shaped[longest][0] -= 1
        elif len(shaped) > 1:
            shaped.pop()
            shaped[-1][1] = True
        else:
            break
    return [tuple(g) for g in shaped]


def pitch(voice, degree):
    octave, step = divmod(degree, len(PENTATONIC))
    return voice["base"] + 12 * octave + PENTATONIC[step]


class Phrase:
    """Notes per track at absolute ticks: (start, length, key, velocity)."""

    def __init__(self):
        self.tracks = {"sung": [], "hum": [], "breath": [], "double": []}
        self.end = 0

    def note(self, track, start, length, key, velocity):
        self.tracks[track].append((start, length, key, velocity))
        self.end = max(self.end, start + length)


def sing_sc(groups, voice, rng):
    """One syllable a character, each on a tone: level high, rising, dipping, falling or light."""
    phrase = Phrase()
    onsets = PACK["sc"]["onsets"]
    t = LEAD_IN
    top = 2  # the phrase's level, in scale degrees above the base; it sinks over the line
    for index, (count, stop, question) in enumerate(groups):
        for s in range(count):
            last = s == count - 1
            slot = PACK["sc"]["last"] if last else 240
            tone = rng.choices((1, 2, 3, 4, 0), weights=(3, 3, 2, 4, 1 if s else 0))[0]
            if question and last:
                tone = 2
            vowel = "sung" if rng.random() < 0.6 else "hum"
            velocity = rng.randint(58, 72) if tone else 46
            onset = rng.choices(onsets, weights=[o[3] for o in onsets])[0]
            if onset[0]:
                phrase.note("breath", t, onset[2], onset[1], 64)
            sound = slot - 60
            if tone == 1:
                phrase.note(vowel, t, sound, pitch(voice, top + 1), velocity)
            elif tone == 2:
                phrase.note(vowel, t, 60, pitch(voice, top - 1), velocity - 6)
                phrase.note(vowel, t + 60, sound - 60, pitch(voice, top + 1), velocity)
            elif tone == 3:
                phrase.note(vowel, t, 120, pitch(voice, top - 1), velocity)
                if sound > 120:
                    phrase.note(vowel, t + 120, sound - 120, pitch(voice, top - 2), velocity - 8)
            elif tone == 4:
                phrase.note(vowel, t, 60, pitch(voice, top + 2), velocity)
                phrase.note(vowel, t + 60, sound - 60, pitch(voice, top), velocity - 4)
            else:
                phrase.note(vowel, t, 120, pitch(voice, top - 1), velocity)
            if voice["double"] and (s == 0 or last):
                phrase.note("double", t, min(sound, 240), pitch(voice, top + (1 if tone != 3 else -1)), 50)
            t += slot
        top = max(0, top - (1 if index % 2 else 0))
        if index < len(groups) - 1:
            t += PAUSE_STOP if stop else PAUSE_COMMA
    return phrase


def sing_jp(groups, voice, rng):
    """Even syllables on level pitches: low first, then high until the accent, then falling."""
    phrase = Phrase()
    onsets = PACK["jp"]["onsets"]
    t = LEAD_IN
    top = 2
    for index, (count, stop, question) in enumerate(groups):
        accent = rng.randint(1, max(1, count - 1)) if count > 2 else count
        for s in range(count):
            last = s == count - 1
            slot = PACK["jp"]["last"] if last else 240
            if s == 0 and count > 1:
                degree = top - 1
            elif s <= accent:
                degree = top
            else:
                degree = top - 2
            if question and last:
                degree = top + 1
            nasal = s > 0 and not last and rng.random() < 0.12  # the syllable "n": hummed, closed
            vowel = "hum" if nasal or rng.random() < 0.35 else "sung"
            velocity = 44 if nasal else rng.randint(56, 70)
            onset = (None, 0, 0, 0) if nasal else rng.choices(onsets, weights=[o[3] for o in onsets])[0]
            if onset[0]:
                phrase.note("breath", t, onset[2], onset[1], 64)
            sound = 180 if not last else slot - 60
            if nasal:
                degree -= 1
            phrase.note(vowel, t, sound, pitch(voice, degree), velocity)
            if voice["double"] and s == accent:
                phrase.note("double", t, 180, pitch(voice, degree + 5), 46)
            t += slot
        top = max(0, top - 1) if stop else top
        if index < len(groups) - 1:
            t += PAUSE_STOP if stop else PAUSE_COMMA
    return phrase


NAMES = ("c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b")
LENGTHS = [(1920, "/1"), (1440, "/2."), (960, "/2"), (720, "/4."), (480, "/4"), (360, "/8."),
           (240, "/8"), (180, "/16."), (120, "/16"), (90, "/32."), (60, "/32"), (30, "/64")]


def lengths(ticks):
    """The note lengths that add up to `ticks` (a multiple of a 64th)."""
    parts = []
    for size, token in LENGTHS:
        while ticks >= size:
            parts.append(token)
            ticks -= size
    if ticks:
        raise ValueError(f"{ticks} ticks are no multiple of a 64th")
    return parts


def key_name(key):
    return f"{NAMES[key % 12]}{key // 12 - 1}"


def music(notes, end):
    tokens = []
    t = 0
    velocity = None
    for start, length, key, vel in sorted(notes):
        if start < t:
            raise ValueError("notes overlap")
        tokens += [f"r{part}" for part in lengths(start - t)]
        if vel != velocity:
            tokens.append(f"!{vel}")
            velocity = vel
        parts = lengths(length)
        name = key_name(key)
        tokens.append("~ ".join(f"{name}{part}" for part in parts))
        t = start + length
    tokens += [f"r{part}" for part in lengths(end - t)]
    return " ".join(tokens)


def score(name, speaker, pack, text, phrase, voice):
    lines = [
        f"# {speaker}'s voice for {name} ({pack}): soft sung syllables, written by tools/content/sing_voices.py.",
        f"# {text[:90]}",
        f"tempo {PACK[pack]['tempo']}",
        "tail 1.2",
        f"quality {QUALITY}",
        f"track sung {voice['sung']} vol 100 pan {voice['pan']} reverb 55",
        f"track hum {voice['hum']} vol 96 pan {voice['pan']} reverb 55",
        f"track breath noise vol 30 pan {voice['pan']} reverb 30",
    ]
    if voice["double"]:
        lines.append(f"track double {voice['double']} vol 52 pan {voice['pan']} reverb 70")
    lines.append("section A")
    end = phrase.end
    for track in ("sung", "hum", "breath", "double"):
        if track == "double" and not voice["double"]:
            continue
        lines.append(f"{track}: {music(phrase.tracks[track], end)}")
    lines.append("form A")
    return "\n".join(lines) + "\n"


def seeded(name, pack):
    return random.Random(int.from_bytes(hashlib.sha256(f"{pack}/{name}".encode()).digest()[:8], "big"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=str(pathlib.Path(__file__).resolve().parents[2] / "content"))
    parser.add_argument("--check", action="store_true", help="change nothing; exit 1 when anything would")
    args = parser.parse_args()
    content = pathlib.Path(args.content)
    tutorials = sorted((content / "text").glob("Tutorial_*.csv"))
    english = read_csv(content / "text" / "Tutorial_ENG.csv")
    chinese = read_csv(content / "text" / "Tutorial_SC.csv")
    header = english[0]
    cv_column = header.index("cv")
    chinese_rows = {row[0]: row for row in chinese[1:] if row}
    chinese_texts = texts(content, "SC")

    # The voice of each row with a speaker, by id.
    voices = {}
    for row in english[1:]:
        if not row or not row[header.index("Speaker")].strip():
            continue
        voices[row[0]] = row[cv_column] or row[0]
    changes = []

    # The cv column of every Tutorial_ file, edited in place so the rest of each line stays as written.
    for path in tutorials:
        lines = path.read_bytes().decode("utf-8").splitlines(keepends=True)
        edited = []
        for number, line in enumerate(lines):
            cells = next(csv.reader(io.StringIO(line))) if line.strip() else []
            if number and cells and cells[0] in voices and not cells[cv_column]:
                if len(cells) != len(header) or not line.rstrip("\r\n").endswith(","):
                    sys.exit(f"{path}:{number + 1}: expected {len(header)} cells ending in an empty cv")
                ending = line[len(line.rstrip("\r\n")):]
                line = line.rstrip("\r\n") + voices[cells[0]] + ending
                changes.append(f"{path.name}: {cells[0]} sings {voices[cells[0]]}")
            edited.append(line)
        if not args.check and edited != lines:
            path.write_bytes("".join(edited).encode("utf-8"))

    for pack in PACKS:
        folder = content / "audio" / "cv" / pack
        wanted = {}
        for row in english[1:]:
            if not row or row[0] not in voices:
                continue
            name = voices[row[0]]
            speaker = row[header.index("Speaker")].split(":")[0].strip()
            voice = VOICES.get(speaker, DEFAULT_VOICE)
            text = line_text(chinese_rows.get(row[0], row), header, chinese_texts)
            rng = seeded(name, pack)
            groups = shape(segments(text), pack)
            phrase = (sing_sc if pack == "sc" else sing_jp)(groups, voice, rng)
            wanted[f"{name}.score"] = score(name, speaker, pack, text.replace("\n", " "), phrase, voice)
        existing = {p.name for p in folder.glob("*.score")} if folder.is_dir() else set()
        for file, text in sorted(wanted.items()):
            path = folder / file
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                changes.append(f"audio/cv/{pack}/{file}: written")
                if not args.check:
                    folder.mkdir(parents=True, exist_ok=True)
                    path.write_text(text, encoding="utf-8")
        for file in sorted(existing - set(wanted)):
            changes.append(f"audio/cv/{pack}/{file}: no line sings it, removed")
            if not args.check:
                (folder / file).unlink()

    for change in changes:
        print(change)
    if args.check and changes:
        print(f"{len(changes)} changes are missing: run tools/content/sing_voices.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
