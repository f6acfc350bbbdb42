#!/usr/bin/env python3
"""Finds jump presses that take the ball through a level, and writes them as a replay.

A designer's tool: it plays the level headless (a release build, no window), over and over.
Greedy: from the last press on, it tries every press frame in a window and keeps the best at
a common horizon: every star and the exit first, then alive, then treasure keys, then no hit
taken (full health), then coins, then furthest along. A chimney gets press after press until
the ball has climbed it. A press whose run dies is not kept while a later one may do better:
when every press in reach dies (a pit still too far off), the window moves on; a dying press
is kept only when no later window saves the ball and it gets the ball further than no press,
for a passage that needs two presses close together.

  scripts/find-replay.py 3                          # a shipped level: content/levels/3.replay
  scripts/find-replay.py --level-file my.tmj        # a map on disk: my.replay beside it
  scripts/find-replay.py --level-file my.tmj --out /tmp/my.replay --hearts 3

It prints each press it keeps and the final run (coins, health, deaths), and fails (status 1)
when no replay that finishes the level with every star is found. The replay starts with
`after Level`, so it plays the same from test play and from the home screen. Every run has a
temporary data directory of its own: the player's data is never touched.
"""
import argparse, concurrent.futures, json, os, subprocess, tempfile

# The repository this script is in: the default game and the shipped levels are found from
# here, wherever it is run from.
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

def play(a, replay, frames, workdir):
    """The level's summary after `frames` frames of the run, or None (the status says why)."""
    fd, path = tempfile.mkstemp(suffix=".replay", dir=workdir)
    with os.fdopen(fd, "w") as f:
        f.write(replay)
    data = tempfile.mkdtemp(dir=workdir)
    cmd = [a.exe, "--headless", *a.level_args, "--replay", path, "--until", "complete",
           "--frames", str(frames), "--summary", "-", "--data-dir", data]
    if a.hearts is not None:
        cmd += ["--hearts", str(a.hearts)]
    out = subprocess.run(cmd, capture_output=True, text=True)
    os.unlink(path)
    try:
        return json.loads(out.stdout)["level"]
    except Exception:
        if out.returncode == 3:  # the level cannot be loaded: no search helps
            raise SystemExit(out.stderr.strip())
        return None

def level_start(a, workdir):
    """The frame of the run after which the level scene plays its first frame: the search
    counts frames from the run's start, the replay from the level's."""
    lo, hi = 0, 1
    while play(a, replay_text([], 0), hi, workdir) is None:
        lo, hi = hi, hi * 2
        if hi > 4096:
            raise SystemExit("the level scene never started")
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if play(a, replay_text([], 0), mid, workdir) is None:
            lo = mid
        else:
            hi = mid
    return hi

def run(a, presses, frames, workdir):
    s = play(a, replay_text(presses, a.offset), frames, workdir)
    if s is None:
        return {"complete": False, "dead": True, "x": -1e9}
    r = s.get("levelResult") or {}
    pos = s.get("ballPosition") or [-1e9, 0]
    # A level without stars counts 100 left that no run can take.
    remain = s.get("remainPoint", 0) if s.get("stars", 1) > 0 else 0
    return {"complete": bool(r.get("isComplete")), "dead": s.get("deaths", 0) > 0, "x": pos[0], "y": pos[1],
            "remain": remain, "health": s.get("health", 0),
            "keys": s.get("levelTreasureKeys", 0), "coins": s.get("levelCoin", 0),
            "deaths": s.get("deaths", 0), "frames": s.get("frames", 0)}

def replay_text(presses, offset):
    """`presses` count from the run's start; the replay counts from the level's."""
    lines = ["# ballrun input v1", "target 1280 720", "after Level"]
    for f in presses:
        lines += [f"{f - offset} key space down", f"{f - offset + 1} key space up"]
    return "\n".join(lines) + "\n"

def score(r):
    # A replay must take every star without dying; then treasure keys; then it should take
    # no hit it can avoid; then coins; then go far.
    remain = r.get("remain", 99)
    return (1 if r["complete"] and remain <= 0 else 0, 0 if r["dead"] else 1, -remain,
            r.get("keys", 0), r.get("health", 0), r.get("coins", 0), r["x"] + 0.5 * r.get("y", 0))

def climb(a, pool, work, presses, start, horizon, base_score):
    """A chimney needs several wall jumps before the run gains anything: press after press,
    take the one that lifts the ball highest a moment later, until the whole run scores
    better than without them."""
    seq, s = [], start
    for _ in range(8):
        cands = list(range(s + 3, s + 70))
        res = list(pool.map(lambda f: (f, run(a, presses + seq + [f], f + 24, work)), cands))
        alive = [(f, r) for f, r in res if not r["dead"]]
        if not alive:
            return None
        f, _ = max(alive, key=lambda fr: (-fr[1].get("remain", 99), fr[1].get("keys", 0),
                                          fr[1].get("health", 0), fr[1].get("coins", 0),
                                          fr[1].get("y", 0)))
        seq.append(f)
        s = f + 2
        if score(run(a, presses + seq, max(horizon, f + 200), work)) > base_score:
            return seq
    return None

def search(a, pool, work):
    presses, start = [], a.offset
    dying = None  # the best press of the windows since the last kept one, when all of them died
    while len(presses) < a.max_presses and start <= (presses[-1] if presses else 0) + a.max_idle:
        horizon = start + a.window + 200
        base = run(a, presses, horizon, work)
        if base["complete"] and (base.get("remain", 0) <= 0 or base.get("frames", 0) <= start):
            break  # done, or the level is over before any press to come
        if base["dead"] and run(a, presses, start, work)["dead"]:
            # The ball is dead before this window: no later press can save it. A dying press
            # from an earlier window may still be worth it, if it got the ball further.
            if dying and score(dying[1]) > score(base):
                presses.append(dying[0])
                start = dying[0] + 2
                print("press at", dying[0], "(dies, but further on)", dying[1], flush=True)
                dying = None
                continue
            print("the ball dies at", base["x"], "and no press in reach saves it", flush=True)
            break
        cands = list(range(start + 3, start + a.window, 2))
        results = list(pool.map(lambda f: (f, run(a, presses + [f], horizon, work)), cands))
        best = max(results, key=lambda fr: score(fr[1]))
        if best[1]["dead"] and base["dead"]:
            # Every press in reach dies: what kills the ball may be further than they reach.
            if not dying or score(best[1]) > score(dying[1]):
                dying = best
            start += a.window // 2
            continue
        if score(best[1]) <= score(base) and not base["dead"]:
            seq = climb(a, pool, work, presses, start, horizon, score(base))
            if seq:
                presses += seq
                start = seq[-1] + 2
                dying = None
                print("climb with", seq, flush=True)
                continue
            start += a.window // 2
            continue
        presses.append(best[0])
        start = best[0] + 2
        dying = None
        print("press at", best[0], best[1], flush=True)
        if best[1]["complete"] and best[1].get("remain", 0) <= 0:
            break
    return presses

def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    which = ap.add_mutually_exclusive_group(required=True)
    which.add_argument("level", nargs="?", help="a shipped level content by name (3)")
    which.add_argument("--level-file", help="a Tiled map on disk")
    ap.add_argument("--out", help="where to write the replay (default: beside the level)")
    ap.add_argument("--hearts", type=int, help="play with this many hearts (to try save points)")
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "ballrun"),
                    help="the game to play (default: this repository's release build)")
    ap.add_argument("--window", type=int, default=240)
    ap.add_argument("--max-presses", type=int, default=30)
    ap.add_argument("--jobs", type=int, default=os.cpu_count(), help="games played at once")
    ap.add_argument("--max-idle", type=int, default=3000,
                    help="frames without a press after which the search gives up")
    a = ap.parse_args()
    if not os.access(a.exe, os.X_OK):
        raise SystemExit(f"no game at {a.exe}: build the release preset "
                         f"(cmake --preset release && cmake --build --preset release) or pass --exe")
    if a.level_file:
        a.level_args = ["--level-file", os.path.abspath(a.level_file)]
        default_out = os.path.splitext(a.level_file)[0] + ".replay"
    else:
        a.level_args = ["--level", a.level]
        default_out = os.path.join(ROOT, "content", "levels", a.level + ".replay")
    out_path = a.out or default_out
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        a.offset = level_start(a, work)
        presses = search(a, pool, work)
    with tempfile.TemporaryDirectory() as work:
        final = run(a, presses, 20000, work)
    print("final: complete %s, stars left %s, coins %s, treasure keys %s, health %s, deaths %s" % (
        final["complete"], final.get("remain"), final.get("coins"), final.get("keys"),
        final.get("health"), final.get("deaths")))
    if not final["complete"] or final["dead"] or final.get("remain", 0) > 0:
        raise SystemExit("no replay found that completes the level with every star")
    with open(out_path, "w") as f:
        f.write(replay_text(presses, a.offset))
    print("wrote", out_path)

if __name__ == "__main__":
    main()
