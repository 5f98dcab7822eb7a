#!/usr/bin/env python3
"""Rough Monte Carlo of a player who looks in four times a day and never watches a video.

Reads the tables, plays journeys with the draw rules of the game (planet by weight within the
slot's distance, rarity by the planet's weights, memory uniform among the drawable ones with the
second draw on a repeat, non-repeat equipment), harvests at each visit, buys what a sensible player
buys, faces key memories when the crystals are affordable and takes the hourly home memory.
Friends' gifts, login bonus, achievements and puzzles are left out (they only add dandelions), so
the days it reports are on the slow side. Prints the day of the last memory over a number of runs (the tutorial's first
journeys are not played: the run starts with their three memories)."""
import random, statistics, sys
sys.path.insert(0, __file__.rsplit('/', 1)[0])
from check_tables import T, kv, dct  # noqa: E402  (the checker loads every table)

planets = {r['ID']: r for r in T['planets']}
mems = {r['ID']: r for r in T['memories']}
items = {r['ID']: r for t in ('crystals', 'equipment', 'power_ups') for r in T[t]}
slots = [r for r in T['preparations'] if r['Type'] == 'Dandelion']
harv = T['harvests']
VISITS = [8, 12, 17, 22]  # hours of the day the player looks in

def steps(r): return [(int(k), int(v)) for k, v in dct(r['Time used']).items()]
def yield_after(r, minutes, f=1.0):
    s = 0; amt = 0
    for m, y in steps(r):
        s += m
        if minutes < s * f: break
        amt = y
    return amt
def draw(weights):
    tot = sum(w for _, w in weights)
    if tot <= 0: return None
    x = random.randrange(tot)
    for k, w in weights:
        x -= w
        if x < 0: return k
def run(seed):
    random.seed(seed)
    owned = {'Memory_034', 'Memory_049', 'Memory_515'}; dispelled = set(); inv = {}
    dand = 300 - 3 * 40 - 2 + 0  # first three harvests, three tutorial journeys and the light-speed return
    last = {r['ID']: 0.0 for r in harv}; t = 8.0; travel = None; first5 = None
    lasthome = -99; bought = set()
    while len(owned) < len(mems) and t < 24 * 400:
        n = len(owned)
        # harvest
        f = 1 - 0.05 * sum(1 for k in dispelled if k in ('Memory_515', 'Memory_585', 'Memory_627', 'Memory_641', 'Memory_214'))
        for r in harv:
            req = r['Unlock Requirement']
            if req.startswith('memoryAmount') and n < int(kv(req)[1]): last[r['ID']] = t; continue
            if req.startswith('Item_') and kv(req)[0] not in bought: last[r['ID']] = t; continue
            y = yield_after(r, (t - last[r['ID']]) * 60, f)
            if y: dand += y; last[r['ID']] = t
        # return
        if travel and t >= travel[0]:
            _, slot, eq, cr = travel; travel = None
            dist = slot['Distance']
            pw = [(p, int(planets[p]['Appear Weighting'])) for p in planets if planets[p]['Distance'] == dist]
            if 'Item_22' in eq: pw = [(p, w + (60 if planets[p]['Element'] == 'Dark' else 0)) for p, w in pw]
            p = draw(pw); rw = [(kv(x)[0], int(kv(x)[1])) for x in planets[p]['Memory Rarity'].split(';')]
            cnt = draw([(int(k), int(v)) for k, v in dct(slot['Number of Memory']).items()])
            for e in eq:
                fct = float(dct(items[e]['Other Effects']).get('memorySeed', 1))
                cnt = cnt if fct == 1 else int(round(cnt * fct))
            if cr:
                c = items[cr]; fct = float(dct(c['Other Effects']).get('memorySeed', 1))
                cnt = int(cnt * fct) if fct != 1 else cnt
                if random.random() < float(c['Extra Memory'].strip('%') or 0) / 100: cnt += 1
                boost = kv(c['Rarity Effect']) if c['Rarity Effect'] else None
            else: boost = None
            nonrep = 'Item_29' in eq or ('Item_27' in eq and random.random() < .5)
            for _ in range(cnt):
                for _ in range(20):
                    rr = [(k, w + (int(boost[1]) if boost and k == boost[0] else 0)) for k, w in rw]
                    rar = draw(rr)
                    if boost and rar == boost[0]: boost = None
                    el = [m for m, r in mems.items() if r['Planet'] == p and r['Rarity'] == rar and r['Type'] != 'Earth'
                          and (not r['Unlock From Key'] or r['Unlock From Key'] in dispelled) and m not in ('Memory_034', 'Memory_049', 'Memory_515')]
                    if el: break
                else: continue
                m = random.choice(el)
                if m in owned: m = random.choice(el)
                if nonrep and m in owned:
                    rest = [x for x in el if x not in owned]
                    if rest: m = random.choice(rest)
                if m in owned: dand += int(mems[m]['Refund'])
                owned.add(m)
        # hourly home memory
        if n > 2 and t - lasthome >= 1:
            bt = [m for m, r in mems.items() if r['Earn Requirement'] == 'byTime:true' and m not in owned]
            lasthome = t
            if bt: owned.add(random.choice(bt))
        # earned by count
        for m, r in mems.items():
            er = dct(r['Earn Requirement'])
            if m not in owned and 'memoryAmount' in er:
                need = len(mems) - 1 if er['memoryAmount'] == 'all' else int(er['memoryAmount'])
                if len(owned) >= need: owned.add(m)
        n = len(owned)
        if first5 is None and n >= 5: first5 = t / 24
        # shopping: equipment worth having, then key memories
        for it in ('Item_09', 'Item_21', 'Item_16', 'Item_20', 'Item_27', 'Item_22', 'Item_29'):
            need = int(kv(items[it]['Unlock Requirement'])[1])
            if it not in bought and n >= need and dand >= int(items[it]['Price']) + 400:
                dand -= int(items[it]['Price']); bought.add(it)
        for k, r in mems.items():
            if r['Key Requirement'] and k in owned and k not in dispelled and (not r['Unlock From Key'] or r['Unlock From Key'] in dispelled):
                it, a = kv(r['Key Requirement']); cost = int(items[it]['Price']) * int(a)
                if n >= int(kv(items[it]['Unlock Requirement'])[1]) and dand >= cost + 200:
                    dand -= cost; dispelled.add(k)
        # leave again
        if travel is None:
            h = t % 24; nxt = min([v for v in VISITS if v > h] or [VISITS[0] + 24]); gap = nxt - h
            best = None; bestscore = -1
            for s in slots:
                req = int(kv(s['Unlock Requirement'])[1]) if s['Unlock Requirement'] else 0
                if n < req or dand < int(s['Require Amount']): continue
                hi = max(float(p['Travel Time'].split('~')[1]) for p in planets.values() if p['Distance'] == s['Distance'])
                if hi * int(s['Time Multiply']) > gap * 1.1: continue
                # a sensible player goes where unfound memories are and takes the richer slot
                left = sum(1 for m, r in mems.items() if m not in owned and planets[r['Planet']]['Distance'] == s['Distance']
                           and r['Type'] != 'Earth' and (not r['Unlock From Key'] or r['Unlock From Key'] in dispelled))
                cnts = dct(s['Number of Memory'])
                score = left * sum(int(k) * int(v) for k, v in cnts.items()) / sum(int(v) for v in cnts.values())
                if score > bestscore: best, bestscore = s, score
            if best is None: best = slots[0] if dand >= int(slots[0]['Require Amount']) else None
            if best:
                dand -= int(best['Require Amount'])
                lo, hi = map(float, planets[max(planets)]['Travel Time'].split('~'))
                pl = [p for p in planets.values() if p['Distance'] == best['Distance']]
                a, b = map(float, random.choice(pl)['Travel Time'].split('~'))
                hrs = random.uniform(a, b) * int(best['Time Multiply'])
                eq = [e for e in ('Item_29', 'Item_27', 'Item_22', 'Item_20', 'Item_21', 'Item_09', 'Item_16') if e in bought][:3]
                for e in eq: hrs = max(0, hrs - float(dct(items[e]['Other Effects']).get('reduceTime', 0)))
                for e in eq: hrs *= float(items[e]['Time Effect'])
                cr = None
                pending = sum(int(items[kv(r['Key Requirement'])[0]]['Price']) * int(kv(r['Key Requirement'])[1])
                              for k, r in mems.items() if r['Key Requirement'] and k in owned and k not in dispelled)
                missing = {mems[m]['Rarity'] for m in mems if m not in owned and mems[m]['Type'] != 'Earth'
                           and planets[mems[m]['Planet']]['Distance'] == best['Distance']
                           and (not mems[m]['Unlock From Key'] or mems[m]['Unlock From Key'] in dispelled)}
                for c, want in (('Item_05', 'SSR'), ('Item_02', 'SSR'), ('Item_06', 'SR'), ('Item_01', 'SR'), ('Item_03', None), ('Item_07', 'R')):
                    ci = items[c]
                    if n >= int(kv(ci['Unlock Requirement'])[1]) and dand >= int(ci['Price']) + 300 + pending and (want is None or want in missing):
                        cr = c; dand -= int(ci['Price']); break
                travel = (t + hrs, best, eq, cr)
        h = t % 24; nxt = min([v for v in VISITS if v > h] or [VISITS[0] + 24]); t += nxt - h
    return first5, t / 24, len(owned)
if __name__ == '__main__':
    res = [run(s) for s in range(int(sys.argv[1]) if len(sys.argv) > 1 else 20)]
    ends = sorted(r[1] for r in res)
    print('all memories by day: median %.0f, range %.0f to %.0f' % (statistics.median(ends), ends[0], ends[-1]))
