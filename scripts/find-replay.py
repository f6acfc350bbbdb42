#!/usr/bin/env python3
"""Finds jump presses that take the ball through a level, for the level's replay file.

Greedy: from the last press on, it tries every press frame in a window and keeps the one
that leaves the ball alive and furthest along at a common horizon. The result is written
as content/levels/NAME.replay. Usage: scripts/find-replay.py NAME [--exe build/release/ballrun]
"""
import argparse, concurrent.futures, json, os, subprocess, tempfile

def run(exe, level, presses, frames, workdir):
    fd, path = tempfile.mkstemp(suffix=".replay", dir=workdir)
    with os.fdopen(fd, "w") as f:
        f.write(replay_text(presses))
    data = tempfile.mkdtemp(dir=workdir)
    out = subprocess.run([exe, "--headless", "--level", level, "--replay", path, "--until", "complete",
                          "--frames", str(frames), "--summary", "-", "--data-dir", data],
                         capture_output=True, text=True)
    os.unlink(path)
    try:
        s = json.loads(out.stdout)["level"]
    except Exception:
        return {"complete": False, "dead": True, "x": -1e9}
    r = s.get("levelResult") or {}
    pos = s.get("ballPosition") or [-1e9, 0]
    return {"complete": bool(r.get("isComplete")), "dead": s.get("deaths", 0) > 0, "x": pos[0], "y": pos[1],
            "remain": s.get("remainPoint", 0), "health": s.get("health", 0),
            "keys": s.get("levelTreasureKeys", 0)}

def replay_text(presses):
    lines = ["# ballrun input v1", "target 1280 720"]
    for f in presses:
        lines += [f"{f} key space down", f"{f + 1} key space up"]
    return "\n".join(lines) + "\n"

def score(r):
    # A replay must take every star without dying; then treasure keys; then it should stay
    # unhurt; then go far.
    remain = r.get("remain", 99)
    return (1 if r["complete"] and remain <= 0 else 0, 0 if r["dead"] else 1, -remain,
            r.get("keys", 0), r.get("health", 0), r["x"] + 0.5 * r.get("y", 0))

def climb(a, pool, work, presses, start, horizon, base_score):
    """A chimney needs several wall jumps before the run gains anything: press after press,
    take the one that lifts the ball highest a moment later, until the whole run scores
    better than without them."""
    seq, s = [], start
    for _ in range(8):
        cands = list(range(s + 3, s + 70))
        res = list(pool.map(lambda f: (f, run(a.exe, a.level, presses + seq + [f], f + 24, work)), cands))
        alive = [(f, r) for f, r in res if not r["dead"]]
        if not alive:
            return None
        f, _ = max(alive, key=lambda fr: (-fr[1].get("remain", 99), fr[1].get("keys", 0),
                                          fr[1].get("health", 0), fr[1].get("y", 0)))
        seq.append(f)
        s = f + 2
        if score(run(a.exe, a.level, presses + seq, max(horizon, f + 200), work)) > base_score:
            return seq
    return None

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("level")
    ap.add_argument("--exe", default="build/release/ballrun")
    ap.add_argument("--window", type=int, default=240)
    ap.add_argument("--max-presses", type=int, default=30)
    a = ap.parse_args()
    presses, start = [], 10
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        while len(presses) < a.max_presses:
            horizon = start + a.window + 200
            base = run(a.exe, a.level, presses, horizon, work)
            if base["complete"] and base.get("remain", 0) <= 0:
                break
            cands = list(range(start + 3, start + a.window, 2))
            results = list(pool.map(lambda f: (f, run(a.exe, a.level, presses + [f], horizon, work)), cands))
            best = max(results, key=lambda fr: score(fr[1]))
            if score(best[1]) <= score(base) and not base["dead"]:
                seq = climb(a, pool, work, presses, start, horizon, score(base))
                if seq:
                    presses += seq
                    start = seq[-1] + 2
                    print("climb with", seq, flush=True)
                    continue
                start += a.window // 2
                continue
            presses.append(best[0])
            start = best[0] + 2
            print("press at", best[0], best[1], flush=True)
            if best[1]["complete"] and best[1].get("remain", 0) <= 0:
                break
    final = run(a.exe, a.level, presses, 20000, tempfile.gettempdir())
    print("final", final)
    if not final["complete"] or final["dead"] or final.get("remain", 0) > 0:
        raise SystemExit("no replay found that completes the level with every star")
    path = os.path.join("content", "levels", a.level + ".replay")
    with open(path, "w") as f:
        f.write(replay_text(presses))
    print("wrote", path)

if __name__ == "__main__":
    main()
