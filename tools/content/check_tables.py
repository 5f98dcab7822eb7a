#!/usr/bin/env python3
"""Checks the data tables and text tables under content/ against each other.

Splits lines the way the game's table reader does (no multi-line cells), then
checks column counts, id ranges, references between tables, text keys in every
written language (each TEXT_CODE.csv with its Dialog_CODE.csv), the unlock counts
the game's guidance relies on, the photo recipes, and that every friend has its
portrait and voices and every tutorial-review entry its picture. Prints every
fault and exits non-zero when there is one."""
import glob, os, re, sys
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
sys.path.insert(0, HERE)
from compose_memories import ATLASES  # the id ranges of the memory icon atlases, which the game names
faults = []
def fault(msg): faults.append(msg)

def split_line(line):
    if '"' not in line: return line.split(',')  # most lines quote nothing: split them at once
    cells, cur, quoted, prev = [], [], False, None
    for ch in line:
        if ch == '"':
            if not quoted:
                if prev == '"': cur.append('"')
                quoted = True
            else: quoted = False
        elif ch == ',' and not quoted:
            cells.append(''.join(cur)); cur = []
        else: cur.append(ch)
        prev = ch
    cells.append(''.join(cur)); return cells

def load(rel):
    path = os.path.join(ROOT, rel)
    lines = open(path, encoding='utf-8').read().splitlines()
    head = split_line(lines[0]); rows = []
    for n, line in enumerate(lines[1:], 2):
        c = split_line(line)
        if len(c) != len(head): fault(f'{rel}:{n}: {len(c)} cells, header has {len(head)}')
        else: rows.append(dict(zip(head, c)))
    return head, rows

T = {n: load(f'content/tables/{n}.csv')[1] for n in
     ['planets','memories','souvenirs','crystals','equipment','power_ups','preparations','harvests','friends',
      'achievements','light_speed','puzzles','login_bonus','dispel_bonuses','song_prices','random_dialogues','tutorial_review','memory_pictures']}
# The written languages are the ones with a TEXT_ file; the derived ones are made from them when baking.
LANGS = sorted(re.fullmatch(r'TEXT_(\w+)\.csv', os.path.basename(f)).group(1)
               for f in glob.glob(os.path.join(ROOT, 'content', 'text', 'TEXT_*.csv')))
TEXT = {}
for lang in LANGS:
    TEXT[lang] = {}
    for r in load(f'content/text/TEXT_{lang}.csv')[1]:
        if r['key'] in TEXT[lang]: fault(f'TEXT_{lang}: repeated key {r["key"]}')
        TEXT[lang][r['key']] = r['value']
        if re.search(r'\{(?!\d+\})', r['value']): fault(f'TEXT_{lang}: brace that is not a placeholder in {r["key"]}')
DIALOG = {}
for lang in LANGS:
    if not os.path.exists(os.path.join(ROOT, f'content/text/Dialog_{lang}.csv')):
        fault(f'TEXT_{lang}.csv has no Dialog_{lang}.csv beside it'); DIALOG[lang] = {}
    else: DIALOG[lang] = {r['ID']: r for r in load(f'content/text/Dialog_{lang}.csv')[1]}
def key(k, where):
    for lang in TEXT:
        if not TEXT[lang].get(k): fault(f'{where}: text key {k} missing in TEXT_{lang}')
def dialog(d, where):
    for lang in DIALOG:
        if d not in DIALOG[lang]: fault(f'{where}: dialogue {d} missing in Dialog_{lang}')
        elif DIALOG[lang][d]['localized'] == 'true': key(DIALOG[lang][d]['Content'], f'Dialog_{lang} {d}')
def kv(cell): return cell.split(':', 1) if ':' in cell else (cell, '')
def dct(cell): return dict(kv(p) for p in cell.split(';') if p)

planets = {r['ID']: r for r in T['planets']}
souv = {r['ID'] for r in T['souvenirs']}
items = {}
for t in ('crystals', 'equipment', 'power_ups'):
    for r in T[t]:
        if r['ID'] in items: fault(f'item {r["ID"]} repeated')
        items[r['ID']] = r
mems = {r['ID']: r for r in T['memories']}
friends = {r['ID']: r for r in T['friends']}
DIST = {'Close','Near','Far','VeryFar'}

# planets
for p in planets.values():
    key(p['Name'], p['ID']); key(p['Description'], p['ID'])
    for c in ('Souvenirs A', 'Souvenirs B'):
        if kv(p[c])[0] not in souv: fault(f'{p["ID"]}: souvenir {p[c]} unknown')
    if p['At Least Souvenir'] not in souv: fault(f'{p["ID"]}: at-least souvenir unknown')
if planets['Planet_01']['Distance'] != 'Close': fault('Planet_01 is not Close')
if planets['Planet_07']['Element'] != 'Dark': fault('Planet_07 is not Dark')
for d in DIST:
    if not any(p['Distance'] == d and p['Element'] != 'Dark' and int(p['Appear Weighting']) > 0 for p in planets.values()):
        fault(f'distance {d} has no drawable planet that is not Dark')
els = {p['Element'] for p in planets.values()}
for e in ('Water','Earth','Wood','Fire','Color','Dark'):
    if e not in els: fault(f'no planet of element {e}')
owner = {}
for p in planets.values():
    for c in ('Souvenirs A', 'Souvenirs B'): owner.setdefault(kv(p[c])[0], []).append(p['ID'])
for s in souv:
    if len(owner.get(s, [])) != 1: fault(f'{s} belongs to {owner.get(s)}')
for p in planets.values():
    if sum(1 for s, o in owner.items() if p['ID'] in o) != 2: fault(f'{p["ID"]} lacks two souvenirs')
for s in T['souvenirs']: key(s['Name'], s['ID']); key(s['Description'], s['ID'])

# memories
ids = [r['ID'] for r in T['memories']]
# Each type's ids run without a gap from its first (001, 501, 801), within the icon atlases of its range.
runs = {'Origin': (1, 499), 'Dark': (501, 799), 'Earth': (801, 999)}
want = []
for ty, (low, high) in runs.items():
    count = sum(1 for i in ids if low <= int(i[7:]) <= high)
    want += [f'Memory_{i:03d}' for i in range(low, low + count)]
if ids != want: fault('memory ids do not run 001..., 501..., 801... in order without gaps')
for i in ids:
    if not any(low <= int(i[7:]) <= high for low, high, _ in ATLASES): fault(f'{i}: no memory icon atlas holds this id')
for r in T['memories']:
    n = int(r['ID'][7:]); ty = 'Origin' if n < 500 else 'Dark' if n < 800 else 'Earth'
    if r['Type'] != ty: fault(f'{r["ID"]}: type {r["Type"]}, expected {ty}')
    if r['Planet'] not in planets: fault(f'{r["ID"]}: planet unknown')
    if r['Unlock From Key'] and r['Unlock From Key'] not in mems: fault(f'{r["ID"]}: key unknown')
    for f in dct(r['Friends']):
        if f != 'F0' and f not in friends: fault(f'{r["ID"]}: friend {f} unknown')
    dialog(r['Start Dialog ID'], r['ID']); key(r['ID'] + '_Name', r['ID'])
    if ty == 'Earth':
        if not r['Start Replay ID']: fault(f'{r["ID"]}: no replay')
        else: dialog(r['Start Replay ID'], r['ID'])
        er = dct(r['Earn Requirement'])
        if 'memoryAmount' not in er: fault(f'{r["ID"]}: not earned by count')
for m in ('Memory_031', 'Memory_034', 'Memory_049'):
    if mems[m]['Planet'] != 'Planet_01': fault(f'{m} is not of Planet_01')
KEYS = ['Memory_%s' % k for k in '192 202 214 515 545 566 585 597 608 627 641 659'.split()]
for k, r in mems.items():
    if bool(r['Key Requirement']) != (k in KEYS): fault(f'{k}: key requirement does not match the key list')
for k in KEYS:
    it, amt = kv(mems[k]['Key Requirement'])
    if it not in items or items[it]['Type'] != 'Crystal': fault(f'{k}: dispel item {it} is not a crystal')
    elif int(amt) > int(items[it]['Limit']): fault(f'{k}: needs {amt} of {it}, limit {items[it]["Limit"]}')
    if not any(r['Unlock From Key'] == k for r in mems.values()): fault(f'{k} unlocks nothing')
earth = [dct(r['Earn Requirement']).get('memoryAmount', '') for r in T['memories'] if r['Type'] == 'Earth']
if earth[0] != '55' or earth[-1] != 'all': fault('Earth memories do not run from 55 to all')
nums = [int(x) for x in earth[:-1]]
if nums != sorted(nums) or nums[-1] > len(mems) - 2: fault('Earth counts are not rising or not reachable')
# reachability: keys must be dispellable in some order, starting from what needs no key
reached = {k for k, r in mems.items() if not r['Unlock From Key']}
grow = True
while grow:
    new = {k for k, r in mems.items() if r['Unlock From Key'] in reached and k not in reached}
    grow = bool(new); reached |= new
if len(reached) != len(mems): fault(f'{len(mems) - len(reached)} memories sit behind keys that can never be reached')
# every planet always has something drawable; Earth rows never drawable
for p, pr in planets.items():
    w = dct(pr['Memory Rarity'])
    free = [r for r in mems.values() if r['Planet'] == p and not r['Unlock From Key'] and r['Type'] != 'Earth'
            and r['ID'] not in ('Memory_034', 'Memory_049', 'Memory_515') and int(w.get(r['Rarity'], 0)) > 0]
    if int(pr['Appear Weighting']) > 0 and not free: fault(f'{p}: nothing drawable before any key is faced')
for r in mems.values():
    if r['Type'] == 'Earth' and int(dct(planets[r['Planet']]['Memory Rarity']).get(r['Rarity'], 0)) > 0:
        fault(f'{r["ID"]}: an Earth memory could be drawn on a journey')

# items and unlock counts
UNLOCK = {4:'07 09',5:'23',20:'08 10',31:'17 18 19',32:'21',40:'11 12 13',51:'24 26',60:'20',70:'14 15',81:'16',82:'22',
          90:'27',100:'01 02 03 04',120:'25',140:'28',150:'05 06',250:'29'}
expect = {f'Item_{i}': n for n, s in UNLOCK.items() for i in s.split()}
if set(items) != {f'Item_{i:02d}' for i in range(1, 30)}: fault('items are not Item_01 to Item_29')
for i, r in items.items():
    key(r['Name'], i); key(r['Description'], i)
    if r['Unlock Requirement'] != f'MemoryAmount:{expect.get(i)}': fault(f'{i}: unlock {r["Unlock Requirement"]}, expected MemoryAmount:{expect.get(i)}')
for i in ('Item_23', 'Item_24', 'Item_25'):
    if items[i]['Type'] != 'AnimalEquipment': fault(f'{i} is not an animal')
kinds = {r['Type'] for r in items.values()}
for k in ('Crystal','BulbEquipment','CharmEquipment','PlantEquipment','AnimalEquipment','PowerUp'):
    if k not in kinds: fault(f'no item of kind {k}')
eff = set()
for r in T['crystals']:
    if r['Rarity Effect'] and kv(r['Rarity Effect'])[1] not in ('', '0'): eff.add('rarity')
    for c, n in (('Extra Memory', 'extraMemory'), ('Extra Souvenir', 'extraSouvenir*')):
        if r[c].strip('%') not in ('', '0'): eff.add(n)
    eff |= {'c.' + k for k in dct(r['Other Effects'])}
for r in T['equipment']:
    if r['Element Effect']: eff.add('element')
    if r['Time Effect'] not in ('', '1'): eff.add('time')
    eff |= set(dct(r['Other Effects']))
for e in ['rarity','extraMemory','extraSouvenir*','c.memorySeed','c.souvenir','element','time','memorySeed','souvenir','reduceTime',
          'extraSouvenir','nonRepeatMemory','halfNonRepeatMemory','friend','noFriend']:
    if e not in eff: fault(f'effect {e} used by no item')
kinds_seen = []
for r in T['equipment']:
    if not kinds_seen or kinds_seen[-1] != r['Type']:
        if r['Type'] in kinds_seen: fault('equipment rows are not grouped by kind')
        kinds_seen.append(r['Type'])

# preparations and harvests
pre = {r['ID']: r for r in T['preparations']}
dand = [r for r in T['preparations'] if r['Type'] == 'Dandelion']
got = [int(kv(r['Unlock Requirement'])[1] or 0) if r['Unlock Requirement'] else 0 for r in dand]
if got != [0, 7, 15, 30, 50, 80]: fault(f'dandelion slots unlock at {got}')
for r in dand:
    if r['Distance'] not in DIST: fault(f'{r["ID"]}: distance {r["Distance"]}')
    if r['Unlock Requirement'] and kv(r['Unlock Requirement'])[0] != 'memoryAmount': fault(f'{r["ID"]}: requirement key')
for r in pre.values(): key(r['Description'], r['ID'])
for s in ('CrystalSlot_01', 'EquipmentSlot_01', 'EquipmentSlot_02', 'EquipmentSlot_03'):
    if s not in pre: fault(f'{s} missing')
e1 = pre['EquipmentSlot_01']['Unlock Requirement']
if e1 and int(kv(e1)[1]) > 5: fault('EquipmentSlot_01 opens later than 5 memories')
hv = [r['ID'] for r in T['harvests']]
if hv != [f'BigDandelion_{i:02d}' for i in range(1, 6)]: fault('harvests are not BigDandelion_01 to 05')
for r in T['harvests']:
    if len(dct(r['Time used'])) != 3: fault(f'{r["ID"]}: not three growth steps')
    req = r['Unlock Requirement']
    if req and 'Item_' in req and kv(req)[0] not in items: fault(f'{r["ID"]}: unlock item unknown')
if sum(1 for r in T['harvests'] if not r['Unlock Requirement']) < 3: fault('fewer than three harvest slots open from the start')

# friends
if list(friends) != [f'F{i}' for i in range(1, len(friends) + 1)] or len(friends) < 12:
    fault('friends are not F1, F2, ... in order, at least to F12')
portraits = open(os.path.join(ROOT, 'content/art/friends/portraits.svg'), encoding='utf-8').read()
for f in friends:
    if f'data-sprite="{f}_01"' not in portraits: fault(f'{f}: no {f}_01 in art/friends/portraits.svg')
    for clip in ('Touch_1', 'Happy_1'):
        if not os.path.exists(os.path.join(ROOT, f'content/audio/voices/{f}/{f}_{clip}.score')):
            fault(f'{f}: no voice audio/voices/{f}/{f}_{clip}.score')
# every guidance line with a speaker names its sung voice, the same in each Tutorial_ file, and
# both voice packs hold it (tools/content/sing_voices.py writes them)
import csv as _csv
voices = {}
for path in sorted(glob.glob(os.path.join(ROOT, 'content/text/Tutorial_*.csv'))):
    name = os.path.basename(path)
    with open(path, encoding='utf-8', newline='') as f:
        for r in _csv.DictReader(f):
            if not r['Speaker'].strip(): continue
            if not r.get('cv'): fault(f'{name}: {r["ID"]} has no voice (run tools/content/sing_voices.py)'); continue
            if voices.setdefault(r['ID'], r['cv']) != r['cv']: fault(f'{name}: {r["ID"]} sings {r["cv"]}, not {voices[r["ID"]]}')
for v in sorted(set(voices.values())):
    for pack in ('jp', 'sc'):
        if not os.path.exists(os.path.join(ROOT, f'content/audio/cv/{pack}/{v}.score')):
            fault(f'voice {v}: no audio/cv/{pack}/{v}.score (run tools/content/sing_voices.py)')
for f, r in friends.items():
    key(r['Name'], f)
    for c in ('Souvenir Receive A', 'Souvenir Receive B'):
        if r[c] != 'Video' and r[c] not in souv: fault(f'{f}: wants unknown {r[c]}')
    for c in ('Gift Return A', 'Gift Return B', 'Gift Return C'):
        g = kv(r[c])[0]
        if g not in ('Dandelion', 'NoReturn') and g not in items: fault(f'{f}: gift {g} unknown')
f1 = friends['F1']
if {f1['Souvenir Receive A'], f1['Souvenir Receive B']} != {'Souvenirs_06', 'Souvenirs_10'}: fault('F1 does not ask for Souvenirs_06 and 10')
if items.get(kv(f1['Gift Return C'])[0], {}).get('Type') != 'Crystal': fault('F1 does not give a crystal for both')
if 'Video' not in (friends['F9']['Souvenir Receive A'], friends['F9']['Souvenir Receive B']): fault('F9 does not ask for a video')
wanted = set()
for r in mems.values(): wanted |= set(dct(r['Friends']))
for f in [f'F{i}' for i in range(2, 9)]:
    if f not in wanted: fault(f'{f} never comes home with a memory')

# achievements
OBJ = ['TravelAmount','DandelionHarvest','DandelionConsumed','SouvenirAmount','VisitorCame','PlanetVisited','PuzzleCount',
       'KindOfSouvenir','KindOfVisitor','DispelCount','MemoryAmount']
CAP = {'PlanetVisited': sum(1 for p in planets.values() if int(p['Appear Weighting']) > 0), 'KindOfSouvenir': len(souv),
       'KindOfVisitor': 9, 'DispelCount': 12, 'MemoryAmount': len(mems), 'PuzzleCount': len(mems)}
seen = []
for r in T['achievements']:
    key(r['Completed Description'], r['ID']); key(r['Non Complete Description'], r['ID'])
    for lang in TEXT:
        if '{0}' not in TEXT[lang].get(r['Non Complete Description'], ''): fault(f'{r["ID"]}: stage text has no {{0}} in {lang}')
    obj = {kv(r[f'Stage{s} Requirement'])[0] for s in range(1, 5)}
    if len(obj) != 1: fault(f'{r["ID"]}: stages measure different things')
    o = obj.pop(); seen.append(o)
    amts = [int(kv(r[f'Stage{s} Requirement'])[1]) for s in range(1, 5)]
    if amts != sorted(amts) or (o in CAP and amts[-1] > CAP[o]): fault(f'{r["ID"]}: stage amounts {amts} unreachable')
if sorted(seen) != sorted(OBJ): fault('achievements do not cover each objective once')

# the rest
lb = [int(r['day']) for r in T['login_bonus']]
if lb != list(range(1, 8)): fault('login bonus is not days 1 to 7')
for r in T['login_bonus']:
    k, v = kv(r['reward'])
    if k == 'item' and items.get(v, {}).get('Type') != 'Crystal': fault(f'login day {r["day"]}: item is not a crystal')
pz = [r['Memory Rarity'] for r in T['puzzles']]
if sorted(pz) != sorted(['N', 'R', 'SR', 'SSR']): fault('puzzles do not cover the four rarities')
for r in T['puzzles']:
    if not 3 <= int(r['Size']) <= 7: fault(f'puzzle {r["Memory Rarity"]}: size {r["Size"]}')
    if kv(r['Skip Item'])[0] not in items: fault(f'puzzle {r["Memory Rarity"]}: skip item unknown')
if sorted(r['ID'] for r in T['dispel_bonuses']) != sorted(KEYS): fault('dispel bonuses are not the twelve keys')
for r in T['dispel_bonuses']: key(r['BonusDescription'], r['ID'])
bands = T['light_speed']
longest = 0
for d in dand:
    hi = max(float(p['Travel Time'].split('~')[1]) for p in planets.values() if p['Distance'] == d['Distance'])
    longest = max(longest, hi * int(d['Time Multiply']) * 60 * 1.1)
top = bands[-1]['TimeLeft min'].split('~')
if top[1] != '' and float(top[1]) < longest: fault('light-speed bands do not cover the longest journey')
songs = T['song_prices']
sold = [r['SongID'] for r in songs if re.fullmatch(r'\s*[+-]?\d+\s*', r['Price'])]
if len(songs) != 12 or len(sold) != 4 or any(int(s[-2:]) < 6 for s in sold): fault('song pricing is not 8 free and 4 sold songs numbered 06 or higher')
types = {}
for r in T['random_dialogues']:
    types.setdefault(r['Type'], []).append(r)
    if r['Type'] == 'TravenTip': key(r['ID'], r['ID'])
    else: dialog(r['ID'], 'random dialogue')
for ty in ['Veyla', 'Tree', 'TravenTip'] + list(friends):
    if ty not in types: fault(f'no random dialogue of type {ty}')
if not any(r['Show'].startswith('memoryCount:2') for r in types.get('Veyla', [])): fault('no Veyla line available at 2 memories')
if not T['tutorial_review']: fault('tutorial review is empty')
# Each entry's button shows the picture named like it (package reviewtutorial).
for entry in dict.fromkeys(r['Review ID'] for r in T['tutorial_review']):
    picture = os.path.join(ROOT, 'content', 'art', 'reviewtutorial', f'{entry}.svg')
    if not os.path.exists(picture) or f'data-sprite="{entry}"' not in open(picture, encoding='utf-8').read():
        fault(f'tutorial review {entry}: no picture art/reviewtutorial/{entry}.svg with data-sprite="{entry}"')

# photo recipes
pics = T['memory_pictures']
if [p['id'] for p in pics] != ids: fault('memory_pictures does not list every memory in order')
COLS = ['planet','backdrop','time of day','landmark','pose','companion','framing','event']
seenr = set()
for a in pics:
    r = tuple(a[c] for c in COLS)
    if r in seenr: fault(f'{a["id"]}: recipe repeated')
    seenr.add(r)
for a, b in zip(pics, pics[1:]):
    if sum(a[c] != b[c] for c in COLS) < 3: fault(f'{a["id"]} and {b["id"]} differ in fewer than three choices')
for lang in TEXT:
    # A missing text is reported above; here only the ones that exist are compared.
    lines = [TEXT[lang][m + '_Desc'] for m in ids if m + '_Desc' in TEXT[lang]]
    if len(set(lines)) != len(lines): fault(f'TEXT_{lang}: two memories share a line')
    names = [TEXT[lang][m + '_Name'] for m in ids if m + '_Name' in TEXT[lang]]
    if len(set(names)) != len(names): fault(f'TEXT_{lang}: two memories share a name')

if __name__ == "__main__":
  for f in faults: print(f)
  print(f"{len(faults)} fault(s)")
  sys.exit(1 if faults else 0)
