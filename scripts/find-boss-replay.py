#!/usr/bin/env python3
"""Finds jump presses that defeat a boss level's boss and finish the level, for its replay.

The ball cannot stop, so it fights from the arena's walls: it waits against a wall while the
boss comes, kicks off the wall (a jump, then a second press against the wall), and jumps onto
the weak spot while the boss is stunned; the hit throws it over the boss towards the other
wall, where the next round starts. Each round is searched in turn: the earliest kick-off, and
the jump after it, that score one more hit without dying or losing more health than allowed,
and leave the ball alive for a while afterwards. Once the boss is dead the usual greedy search
(as in find-replay.py) walks the ball into the exit.

Usage: scripts/find-boss-replay.py NAME [--exe build/release/ballrun] [--jobs 3]
       [--prefix FILE] [--coins N] [--out FILE]
--prefix starts from the presses (and other lines) of a replay, e.g. one that buys a boost;
--coins gives the player coins to buy it with.
"""
import argparse, concurrent.futures, json, os, subprocess, tempfile

HEADER = ["# ballrun input v1", "target 1280 720", "after Level"]


def replay_text(extra, presses):
    """Frames count from the level scene's first frame; the prefix's taps and the presses
    are merged in frame order."""
    events = list(extra)
    for f in presses:
        events += [f"{f} key space down", f"{f + 1} key space up"]
    events.sort(key=lambda l: int(l.split()[0]))
    return "\n".join(HEADER + events) + "\n"


def run(a, presses, frames, work):
    fd, path = tempfile.mkstemp(suffix=".replay", dir=work)
    with os.fdopen(fd, "w") as f:
        f.write(replay_text(a.extra, presses))
    data = tempfile.mkdtemp(dir=work)
    if a.coins:
        with open(os.path.join(data, "settings.json"), "w") as f:
            json.dump({"format": "ballrun-settings", "version": 1,
                       "values": {"user-coin": {"i": a.coins}}}, f)
    out = subprocess.run([a.exe, "--headless", "--level", a.level, "--replay", path, "--until",
                          "complete", "--frames", str(frames), "--summary", "-", "--data-dir",
                          data] + a.args, capture_output=True, text=True)
    os.unlink(path)
    try:
        s = json.loads(out.stdout)["level"]
    except Exception:
        return {"complete": False, "dead": True, "hits": 0, "health": 0, "x": 0}
    boss = s.get("boss") or {}
    r = s.get("levelResult") or {}
    pos = s.get("ballPosition") or [0, 0]
    return {"complete": bool(r.get("isComplete")), "dead": s.get("deaths", 0) > 0,
            "hits": boss.get("hits", 0), "bossDead": bool(boss.get("dead")),
            "health": s.get("health", 0), "x": pos[0], "y": pos[1]}


def resting(a, pool, work, presses, frames):
    """The frames at which the ball stands still against a wall, without presses: away from
    where it waited for the fight to start."""
    ends = sorted(set(frames) | {f - 6 for f in frames})
    xs = dict(pool.map(lambda f: (f, run(a, presses, f, work)["x"]), ends))
    start = run(a, presses, 20, work)["x"]
    return [f for f in frames if abs(xs[f] - xs[f - 6]) < 0.05 and abs(xs[f] - start) > 2]


def first_frame(a, presses):
    """Where the search goes on: after the last press and the last line of the prefix."""
    frames = presses + [int(l.split()[0]) for l in a.extra]
    return max(frames) + 2 if frames else 10


def find_round(a, pool, work, presses, base):
    start = first_frame(a, presses)
    need = base["hits"] + 1
    for r in resting(a, pool, work, presses, range(start + 10, start + a.window, 3)):
        seqs = [[r, r + d, j] for d in (6, 10) for j in range(r + d + 8, r + d + 330, 4)]
        res = list(pool.map(lambda s: (s, run(a, presses + s, s[-1] + 90, work)), seqs))
        good = [(s, x) for s, x in res if x["hits"] >= need and not x["dead"] and
                x["health"] >= base["health"] - a.hurt]
        # Of the hits that leave the ball healthiest, one that keeps it alive for a while.
        good.sort(key=lambda sx: -sx[1]["health"])
        for s, x in good[:6]:
            check = run(a, presses + s, s[-1] + a.survive, work)
            if check["bossDead"] or (not check["dead"] and check["health"] >= x["health"]):
                return s, check
    return None, None


def lead_in(a, pool, work, presses, base):
    """One press that keeps the ball unhurt for a while (a jump over the boss on the way to a
    wall), for when no round can start from where the ball is."""
    start = first_frame(a, presses)
    seqs = [[f] for f in range(start + 4, start + a.window, 2)]
    res = list(pool.map(lambda s: (s, run(a, presses + s, s[-1] + 400, work)), seqs))
    good = [(s, x) for s, x in res if not x["dead"] and x["health"] >= base["health"]]
    return good[0] if good else (None, None)


def finish(a, pool, work, presses):
    """Greedy, as find-replay.py: the press that scores best at a common horizon."""
    def score(x):
        return (1 if x["complete"] else 0, 0 if x["dead"] else 1, x["health"], x["x"])
    start = first_frame(a, presses)
    for _ in range(12):
        horizon = start + a.window + 300
        base = run(a, presses, horizon, work)
        if base["complete"]:
            return presses
        seqs = [[f] for f in range(start + 3, start + a.window, 2)]
        seqs += [[f, f + d] for f in range(start + 3, start + a.window, 3) for d in (6, 10)]
        res = list(pool.map(lambda s: (s, run(a, presses + s, horizon, work)), seqs))
        s, best = max(res, key=lambda sx: score(sx[1]))
        if score(best) <= score(base):
            start += a.window // 2
            continue
        presses = presses + s
        start = s[-1] + 2
        print("finish with", s, best, flush=True)
    return presses


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("level")
    ap.add_argument("--exe", default="build/release/ballrun")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--window", type=int, default=700)
    ap.add_argument("--survive", type=int, default=600, help="frames the ball must live after a hit")
    ap.add_argument("--hurt", type=int, default=0, help="health a round may cost")
    ap.add_argument("--prefix", help="a replay whose lines start the search")
    ap.add_argument("--coins", type=int, default=0,
                    help="coins the player holds (seeded into each run's fresh data directory)")
    ap.add_argument("--out")
    ap.add_argument("args", nargs="*", help="more arguments for the game")
    a = ap.parse_args()
    a.extra, presses = [], []
    if a.prefix:
        for line in open(a.prefix):
            w = line.split()
            if not w or w[0].startswith("#") or w[0] in ("target", "after"):
                continue
            if w[1:3] == ["key", "space"]:
                if w[3] == "down":
                    presses.append(int(w[0]))
            else:
                a.extra.append(line.strip())
    with tempfile.TemporaryDirectory() as work, \
            concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        base = run(a, presses, 200, work)
        while not base["bossDead"]:
            seq, found = find_round(a, pool, work, presses, base)
            if not seq:
                seq, found = lead_in(a, pool, work, presses, base)
                if not seq:
                    raise SystemExit("no round found after presses %s" % presses)
                print("lead-in", seq, found, flush=True)
                presses += seq
                continue
            base = found
            presses += seq
            print("round", seq, base, flush=True)
        presses = finish(a, pool, work, presses)
        final = run(a, presses, 20000, work)
    print("final", final)
    if not final["complete"] or final["dead"]:
        raise SystemExit("no replay found that defeats the boss and finishes the level")
    path = a.out or os.path.join("content", "levels", a.level + ".replay")
    with open(path, "w") as f:
        f.write(replay_text(a.extra, presses))
    print("wrote", path)


if __name__ == "__main__":
    main()
