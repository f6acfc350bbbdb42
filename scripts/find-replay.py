#!/usr/bin/env python3
"""Finds jump presses that take the ball through a level, and writes them as a replay.

A designer's tool: it plays the level headless (a release build, no window), over and over.
Greedy: from the last press on, it tries every press frame in a window and keeps the best at
a common horizon: every star and the exit first, then alive, then treasure keys, then no hit
taken (full health), then coins, then furthest along. A press that keeps the ball fine (alive,
unhurt, no star of the map left behind) to the horizon goes first; then one that keeps it fine
for a moment (past the frame it would have been hurt without the press, or --settle frames),
since what comes after it the next press may avoid. A chimney gets press after press until the
ball has climbed it.

When no press in reach keeps the ball fine (a walker that is in the wrong place when the ball
comes, a star it can no longer reach), the ball came at the wrong moment: the search goes back
to a press the ball was waiting for (it stood still before it, at a wall) and holds it off, a
little longer each time (--wait-step, up to --max-wait frames). Whatever it did after that
press it does again, only later, as long as the level lets it; from there it searches on, and
keeps the wait once the ball gets past where it was stuck.

  scripts/find-replay.py 3                          # a shipped level: content/levels/3.replay
  scripts/find-replay.py --level-file my.tmj        # a map on disk: my.replay beside it
  scripts/find-replay.py --level-file my.tmj --out /tmp/my.replay --hearts 3

It prints each press it keeps and the final run (coins, health, deaths), and fails (status 1)
when no replay that finishes the level with every star is found. Every run has a temporary
data directory of its own: the player's data is never touched.
"""
import argparse, concurrent.futures, json, os, subprocess, tempfile

def run(a, presses, frames, workdir):
    fd, path = tempfile.mkstemp(suffix=".replay", dir=workdir)
    with os.fdopen(fd, "w") as f:
        f.write(replay_text(presses))
    data = tempfile.mkdtemp(dir=workdir)
    cmd = [a.exe, "--headless", *a.level_args, "--replay", path, "--until", "complete",
           "--frames", str(frames), "--summary", "-", "--data-dir", data]
    if a.hearts is not None:
        cmd += ["--hearts", str(a.hearts)]
    out = subprocess.run(cmd, capture_output=True, text=True)
    os.unlink(path)
    try:
        s = json.loads(out.stdout)["level"]
    except Exception:
        if out.returncode == 3:  # the level cannot be loaded: no search helps
            raise SystemExit(out.stderr.strip())
        return {"complete": False, "dead": True, "x": -1e9}
    r = s.get("levelResult") or {}
    pos = s.get("ballPosition") or [-1e9, 0]
    return {"complete": bool(r.get("isComplete")), "dead": s.get("deaths", 0) > 0, "x": pos[0], "y": pos[1],
            "remain": s.get("remainPoint", 0), "health": s.get("health", 0),
            "keys": s.get("levelTreasureKeys", 0), "coins": s.get("levelCoin", 0),
            "deaths": s.get("deaths", 0), "frames": s.get("frames", 0)}

def replay_text(presses):
    lines = ["# ballrun input v1", "target 1280 720"]
    for f in presses:
        lines += [f"{f} key space down", f"{f + 1} key space up"]
    return "\n".join(lines) + "\n"

def score(r):
    # A replay must take every star without dying; then treasure keys; then it should take
    # no hit it can avoid; then coins; then go far.
    remain = r.get("remain", 99)
    return (1 if r["complete"] and remain <= 0 else 0, 0 if r["dead"] else 1, -remain,
            r.get("keys", 0), r.get("health", 0), r.get("coins", 0), r["x"] + 0.5 * r.get("y", 0))

def star_xs(path):
    """Where the map's stars are across (world units), or None when the map cannot say."""
    try:
        with open(path) as f:
            m = json.load(f)
        ppu = m.get("tilewidth", 32)
        for p in m.get("properties", []):
            if p.get("name") == "pixelsPerUnit":
                ppu = float(p["value"])
        xs = []
        def walk(layers):
            for layer in layers:
                walk(layer.get("layers", []))
                for o in layer.get("objects", []):
                    kind = o.get("class") or o.get("type")
                    if not kind and "template" in o:
                        with open(os.path.join(os.path.dirname(path), o["template"])) as t:
                            base = json.load(t).get("object", {})
                        kind = base.get("class") or base.get("type")
                    if kind == "Star":
                        xs.append((o["x"] + o.get("width", 0) / 2) / ppu)
        walk(m.get("layers", []))
        return sorted(xs)
    except (OSError, ValueError, KeyError, TypeError):
        return None

def fine(a, r, before):
    """Since the run `before`: no death, no hit taken, and no star the ball has passed (by
    more than a unit) left untaken."""
    if r.get("deaths", 1 << 30) > before.get("deaths", 0) or r.get("health", 0) < before.get("health", 0):
        return False
    if a.stars:
        passed = sum(1 for x in a.stars if x < r["x"] - 1)
        return len(a.stars) - r.get("remain", 0) >= passed
    return True

def same_place(a, r, before):
    """The run is where `before` was, with what it had: only later."""
    return (fine(a, r, before) and abs(r["x"] - before["x"]) < 0.25
            and abs(r.get("y", 0) - before.get("y", 0)) < 0.25
            and all(r.get(k) == before.get(k) for k in ("remain", "keys", "coins")))

def first_failure(a, pool, work, presses, lo, hi, before):
    """The first frame in (lo, hi] at which the run is no longer fine; it is not at hi."""
    while hi - lo > 1:
        probes = sorted({lo + (hi - lo) * (k + 1) // (a.jobs + 1) for k in range(a.jobs)} - {lo, hi})
        ok = list(pool.map(lambda f: fine(a, run(a, presses, f, work), before), probes))
        for f, good in zip(probes, ok):
            if good:
                lo = f
            else:
                hi = f
                break
    return hi

class Step:
    """The presses in reach after `start`, each played to one horizon. `safe` keep the ball
    fine to it and not behind where it was; `soon_safe` keep it fine past the frame the run
    without a press (`base`) stopped being fine, or, when that run stays fine, for --settle
    frames after the press and get further than it."""
    def __init__(self, a, pool, work, presses, start, before):
        self.horizon = start + a.window + 200
        self.base = run(a, presses, self.horizon, work)
        self.base_ok = fine(a, self.base, before)
        fails_at = None if self.base_ok else first_failure(a, pool, work, presses, start,
                                                           self.horizon, before)
        cands = list(range(start + 3, start + a.window, 2))
        self.results = list(pool.map(
            lambda f: (f, run(a, presses + [f], self.horizon, work)), cands))
        self.safe = [(f, r) for f, r in self.results
                     if fine(a, r, before) and r["x"] >= before["x"] - 0.5]
        check = [f for f, r in self.results
                 if not fine(a, r, before) and (self.base_ok or f < fails_at)]
        soon = dict(pool.map(lambda f: (f, fine(a, run(
            a, presses + [f], f + a.settle if self.base_ok else fails_at + 10, work), before)),
            check))
        # Standing still (at a wall, say) is no reason to stay: a press that goes on is.
        self.soon_safe = [(f, r) for f, r in self.results if soon.get(f)
                          and (not self.base_ok or r["x"] > self.base["x"] + 1)]

def best_of(results):
    return max(results, key=lambda fr: score(fr[1]))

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

class Search:
    def __init__(self, a, pool, work):
        self.a, self.pool, self.work = a, pool, work
        self.waited = {}  # (presses before the one held off) -> how long it was held off

    def advance(self, presses, start, past=None, steps=None):
        """Presses greedily from `start` on. Returns the presses, the next start and how it
        ended: "done" (every star and the exit, or nothing left to press), "stuck" (no press
        keeps the ball fine, or none for --max-idle frames), "past" (fine, as against the run
        past[1], beyond x past[0]) or "steps" (out of steps or presses)."""
        a, pool, work = self.a, self.pool, self.work
        while len(presses) < a.max_presses and (steps is None or steps > 0):
            if start > (presses[-1] if presses else 0) + a.max_idle:
                return presses, start, "stuck"
            before = run(a, presses, start, work)
            if past and before["x"] > past[0] and fine(a, before, past[1]):
                return presses, start, "past"
            if steps is not None:
                steps -= 1
            step = Step(a, pool, work, presses, start, before)
            base = step.base
            if base["complete"] and base.get("remain", 0) <= 0:
                return presses, start, "done"
            if base["complete"] and base.get("frames", 0) <= start:
                return presses, start, "done"  # the level is over before any press to come
            if step.safe and (not step.base_ok or score(best_of(step.safe)[1]) > score(base)):
                best = best_of(step.safe)
            elif step.soon_safe:
                best = best_of(step.soon_safe)
            else:
                if step.base_ok:
                    # Nothing beats no press: climb, or run on without a press for a while.
                    seq = climb(a, pool, work, presses, start, step.horizon, score(base))
                    if seq:
                        presses = presses + seq
                        start = seq[-1] + 2
                        print("climb with", seq, flush=True)
                        continue
                    if base["x"] >= before["x"] + 1:
                        start += a.window // 2
                        continue
                # No press keeps the ball fine, and it is hurt, or stands still.
                if past:
                    return presses, start, "stuck"
                held = self.hold_off(presses, start, before)
                if held:
                    presses, start = held
                    continue
                # Nothing to wait for: the least bad press (a hit, or a star given up).
                best = best_of(step.results)
                if score(best[1]) <= score(base) and not base["dead"]:
                    start += a.window // 2
                    continue
            presses = presses + [best[0]]
            start = best[0] + 2
            print("press at", best[0], best[1], flush=True)
            if best[1]["complete"] and best[1].get("remain", 0) <= 0:
                return presses, start, "done"
        return presses, start, "steps"

    def hold_off(self, presses, start, before):
        """No press keeps the ball fine at `start`: hold off a recent press the ball waited
        for, replay what came after it later, and search on from there until the ball is past
        this place. Returns the new presses and start, or None."""
        a, pool, work = self.a, self.pool, self.work
        stuck_x = before["x"] + a.past
        for i in range(len(presses) - 1, max(-1, len(presses) - 1 - a.wait_depth), -1):
            key = tuple(presses[:i])
            at = run(a, presses[:i], presses[i], work)
            # The state just before each later press, to see how much of it still holds.
            then = list(pool.map(lambda j: run(a, presses[:j], presses[j], work),
                                 range(i + 1, len(presses))))
            wait = self.waited.get(key, 0)
            while wait + a.wait_step <= a.max_wait:
                wait += a.wait_step
                self.waited[key] = wait
                if not same_place(a, run(a, presses[:i], presses[i] + wait, work), at):
                    break  # the ball does not stand still before this press (that long)
                later = presses[:i] + [f + wait for f in presses[i:]]
                now = list(pool.map(lambda j: run(a, later[:j], later[j], work),
                                    range(i + 1, len(presses))))
                keep = i + 1
                while keep < len(presses) and same_place(a, now[keep - i - 1], then[keep - i - 1]):
                    keep += 1
                print("hold press %d off %d frames, keep %d presses after it" % (
                    i + 1, wait, keep - i - 1), flush=True)
                found, s, how = self.advance(later[:keep], later[keep - 1] + 2,
                                             (stuck_x, before), a.wait_steps)
                if how in ("past", "done"):
                    return found, s
        return None

def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    which = ap.add_mutually_exclusive_group(required=True)
    which.add_argument("level", nargs="?", help="a shipped level content by name (3)")
    which.add_argument("--level-file", help="a Tiled map on disk")
    ap.add_argument("--out", help="where to write the replay (default: beside the level)")
    ap.add_argument("--hearts", type=int, help="play with this many hearts (to try save points)")
    ap.add_argument("--exe", default="build/release/ballrun")
    ap.add_argument("--window", type=int, default=240)
    ap.add_argument("--max-presses", type=int, default=30)
    ap.add_argument("--jobs", type=int, default=os.cpu_count(), help="games played at once")
    ap.add_argument("--settle", type=int, default=60,
                    help="frames a press must keep the ball fine when waiting was fine too")
    ap.add_argument("--max-wait", type=int, default=1200,
                    help="frames a press may be held off")
    ap.add_argument("--wait-step", type=int, default=20)
    ap.add_argument("--wait-depth", type=int, default=6,
                    help="how many presses back one to hold off is looked for")
    ap.add_argument("--wait-steps", type=int, default=6,
                    help="presses searched after a wait to get past where the ball was stuck")
    ap.add_argument("--max-idle", type=int, default=3000,
                    help="frames without a press after which the search gives up")
    ap.add_argument("--past", type=float, default=5,
                    help="units past where it was stuck the ball must get after a wait")
    a = ap.parse_args()
    if a.level_file:
        a.level_args = ["--level-file", os.path.abspath(a.level_file)]
        default_out = os.path.splitext(a.level_file)[0] + ".replay"
        a.stars = star_xs(a.level_file)
    else:
        a.level_args = ["--level", a.level]
        default_out = os.path.join("content", "levels", a.level + ".replay")
        a.stars = star_xs(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                       "content", "levels", a.level + ".tmj"))
    out_path = a.out or default_out
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        presses, _, _ = Search(a, pool, work).advance([], 10)
    with tempfile.TemporaryDirectory() as work:
        final = run(a, presses, 20000, work)
    print("final: complete %s, stars left %s, coins %s, treasure keys %s, health %s, deaths %s" % (
        final["complete"], final.get("remain"), final.get("coins"), final.get("keys"),
        final.get("health"), final.get("deaths")))
    if not final["complete"] or final["dead"] or final.get("remain", 0) > 0:
        raise SystemExit("no replay found that completes the level with every star")
    with open(out_path, "w") as f:
        f.write(replay_text(presses))
    print("wrote", out_path)

if __name__ == "__main__":
    main()
