#!/usr/bin/env python3
"""HTTP throughput and latency of lexitorn-server, measured by wrk in its own process, against
two peers in the same run: the game server's own listener answering a constant body of the
same size (what the game's work costs), and cpp-httplib answering it (what the listener
costs; it serves a keep-alive connection on a thread of its own, so it gets at least as many
threads as there are connections). Everything runs on 127.0.0.1 and is bounded: ROUNDS rounds of a few seconds per
exchange, the three servers taking turns inside each round so that a busy moment of the
machine falls on all of them.

  wrk_bench.py BUILD_DIR OUT_JSON [--rounds 3] [--seconds 3] [--connections 32]
               [--exchanges accepted,refused,classic_join,join]

Exchanges: "/classic_score_submit" accepted (each request a fresh player's first score) and
refused (players whose score is recorded: 422), each on players of their own; "/classic_join"
(a new 10-level game for one player); "/join" (the contest board). Prints per exchange the
rate and p99 of each round and the ratios to each peer as the median with the spread (the
lowest and highest round), and writes all of it to OUT_JSON."""
import argparse
import json
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

WRK_THREADS = 4
STRIDE = 25000  # fresh players per wrk thread and round: more than a round can use
RECORDED = 1000

FORM = "application/x-www-form-urlencoded"

SCRIPT = r"""
-- One wrk thread's requests: "fresh" takes the next player of its own range per request,
-- "recorded" goes round the recorded players, "fixed" sends the same body every time.
local counter = 0
function setup(thread)
  thread:set("index", counter)
  counter = counter + 1
end
function init(args)
  kind, path, first, stride = args[1], args[2], tonumber(args[3]), tonumber(args[4])
  body = args[5]
  n = 0
  base = first + index * stride
end
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
function request()
  n = n + 1
  if kind == "fresh" then
    local id = base + n
    return wrk.format("POST", path, headers, "_id=fresh" .. id .. "&score=" .. (id % 5000) ..
                      "&playername=gs_b&fbid=notdefined&fbname=+")
  elseif kind == "recorded" then
    local id = (base + n) % stride
    return wrk.format("POST", path, headers, "_id=rec" .. id ..
                      "&score=100&playername=gs_b&fbid=notdefined&fbname=+")
  end
  return wrk.format("POST", path, headers, body)
end
"""

# Each with the player's own secret, as the game sends it: the first exchange binds it.
CLASSIC_JOIN = ("_id=cj1&fbid=notdefined&fbname=+&playername=gs_cj1&currentGame=0"
                "&_secret=0123456789abcdef0123456789abcdef")
JOIN = "_id=2024060112051234567&playername=gs_abc12d&_secret=fedcba9876543210fedcba9876543210"


def start(args):
    """Starts a server program; its process and the port of its first line."""
    p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = p.stdout.readline()
    m = re.search(r":(\d+)\s*$", line)
    if not m:
        p.kill()
        sys.exit(f"wrk_bench: {args[0]} did not start: {line!r}")
    return p, int(m.group(1))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def await_ready(port, seconds=120):
    """Waits until the server's /health says ready (its rank indexes built): measured before,
    its first round would time the slower path it takes while it starts."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/health", timeout=5) as r:
                if r.status == 200:
                    return
        except (urllib.error.URLError, OSError):
            pass
        time.sleep(0.05)
    sys.exit("wrk_bench: the server did not become ready")


def post(port, path, body):
    req = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=body.encode(),
                                 headers={"Content-Type": FORM})
    try:
        with urllib.request.urlopen(req, timeout=10) as r:
            return r.status, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()


UNIT = {"us": 1e-3, "ms": 1.0, "s": 1e3}


def wrk(port, path, kind, first, body, seconds, connections, script):
    """One wrk run: requests a second, p50 and p99 in ms, answers outside 2xx, socket errors."""
    out = subprocess.run(
        ["wrk", "-t", str(WRK_THREADS), "-c", str(connections), "-d", f"{seconds}s",
         "--latency", "-s", script, f"http://127.0.0.1:{port}", "--", kind, path, str(first),
         str(STRIDE if kind == "fresh" else RECORDED), body],
        capture_output=True, text=True, timeout=seconds + 60).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    lat = {}
    for pct, value, unit in re.findall(r"^\s+(50|99)(?:\.000)?%\s+([\d.]+)(us|ms|s)\s*$", out,
                                       re.M):
        lat[pct] = float(value) * UNIT[unit]
    non2xx = re.search(r"Non-2xx or 3xx responses:\s+(\d+)", out)
    requests = re.search(r"(\d+) requests in", out)
    errors = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", out)
    return {"rate": rate, "p50_ms": lat.get("50"), "p99_ms": lat.get("99"),
            "requests": int(requests.group(1)) if requests else 0,
            "non2xx": int(non2xx.group(1)) if non2xx else 0,
            "socket_errors": sum(map(int, errors.groups())) if errors else 0}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("out")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--seconds", type=int, default=3)
    ap.add_argument("--connections", type=int, default=32)
    ap.add_argument("--threads", type=int, default=32, help="threads of every server")
    ap.add_argument("--exchanges", default="accepted,refused,classic_join,join",
                    help="the exchanges to measure, separated by commas")
    a = ap.parse_args()
    server = os.path.join(a.build, "apps/lexitorn-server/lexitorn-server")
    peer = os.path.join(a.build, "bench/http_peer")
    players = os.path.join(a.build, "bench/http_bench_players")
    if not shutil.which("wrk"):
        sys.exit("wrk_bench: wrk is not installed (scripts/install-deps)")
    tmp = tempfile.mkdtemp(prefix="lexitorn-wrk-")
    procs = []
    try:
        fresh = a.rounds * WRK_THREADS * STRIDE + 1
        data = os.path.join(tmp, "data")
        subprocess.run([players, data, str(fresh), str(RECORDED)], check=True)
        # A play phase of a day and 2 s for the rest: every "/join" is answered with the board.
        health = free_port()
        ours, port = start([server, "--data", data, "--listen", "127.0.0.1:0", "--seed", "1",
                            "--metrics", f"127.0.0.1:{health}",
                            "--quiet", "--rate-limit", "0", "--new-players", "0",
                            # wrk is one client address: as behind a proxy, no per-address cap
                            # (at 256 connections it answered 192 of them 503 and closed them).
                            "--max-connections-per-address", "0", "--threads",
                            str(a.threads), "--conquest-time", "86400000", "--score-time",
                            "1000", "--rank-time", "1000"])
        procs.append(ours)
        await_ready(health)
        # One answer of each exchange, for the peers' bodies (the last fresh player is kept
        # for this: the rounds do not reach it).
        samples = {
            "accepted": post(port, "/classic_score_submit",
                             f"_id=fresh{fresh - 1}&score=100&playername=gs_b&fbid=notdefined"
                             "&fbname=+"),
            "refused": post(port, "/classic_score_submit",
                            "_id=rec0&score=100&playername=gs_b&fbid=notdefined&fbname=+"),
            "classic_join": post(port, "/classic_join", CLASSIC_JOIN),
            "join": post(port, "/join", JOIN),
        }
        expected = {"accepted": 200, "refused": 422, "classic_join": 200, "join": 200}
        for name, (status, _) in samples.items():
            if status != expected[name]:
                sys.exit(f"wrk_bench: the sample {name} was answered {status}")
        # Peer paths: one per exchange, the bodies and statuses of the samples.
        peer_path = {"accepted": "/classic_score_submit_a", "refused": "/classic_score_submit",
                     "classic_join": "/classic_join", "join": "/join"}
        peer_args = []
        for name, (status, body) in samples.items():
            f = os.path.join(tmp, name + ".body")
            open(f, "wb").write(body)
            peer_args += [peer_path[name], str(status), f]
        listener, lport = start([peer, "listener", str(a.threads)] + peer_args)
        procs.append(listener)
        # cpp-httplib holds a thread for each keep-alive connection: with fewer threads than
        # connections the others are not served at all, and its latency would be that of the
        # served ones alone. It gets a thread per connection when it needs more.
        httplib, hport = start([peer, "httplib", str(httplib_threads(a))] + peer_args)
        procs.append(httplib)
        script = os.path.join(tmp, "bodies.lua")
        open(script, "w").write(SCRIPT)

        exchanges = [("accepted", "/classic_score_submit", "fresh", ""),
                     ("refused", "/classic_score_submit", "recorded", ""),
                     ("classic_join", "/classic_join", "fixed", CLASSIC_JOIN),
                     ("join", "/join", "fixed", JOIN)]
        chosen = a.exchanges.split(",")
        exchanges = [e for e in exchanges if e[0] in chosen]
        targets = [("ours", port), ("listener", lport), ("httplib", hport)]
        results = {name: {t: [] for t, _ in targets} for name, *_ in exchanges}
        for r in range(a.rounds):
            for name, path, kind, body in exchanges:
                # The order of the three turns round from round to round.
                order = targets[r % 3:] + targets[:r % 3]
                for target, tport in order:
                    p = path if target == "ours" else peer_path[name]
                    first = r * WRK_THREADS * STRIDE
                    res = wrk(tport, p, kind, first, body, a.seconds, a.connections, script)
                    want_non2xx = res["requests"] if expected[name] >= 300 else 0
                    res["unexpected"] = abs(res["non2xx"] - want_non2xx) + res["socket_errors"]
                    results[name][target].append(res)
        summary = {"rounds": a.rounds, "seconds": a.seconds, "connections": a.connections,
                   "threads": a.threads,
                   "httplib_threads": httplib_threads(a), "body_bytes": {k: len(v[1]) for k, v in samples.items()},
                   "results": results}
        json.dump(summary, open(a.out, "w"), indent=1)
        report(summary)
    finally:
        for p in procs:
            p.send_signal(signal.SIGTERM)
        for p in procs:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(tmp, ignore_errors=True)


def httplib_threads(a):
    return max(a.threads, a.connections)


def spread(values):
    return f"{statistics.median(values):.2f}x ({min(values):.2f}-{max(values):.2f})"


def report(s):
    print(f"wrk, {s['connections']} connections, {s['rounds']} rounds of {s['seconds']} s per "
          f"server, every server on {s['threads']} threads (cpp-httplib on "
          f"{s['httplib_threads']})")
    for name, by in s["results"].items():
        print(f"{name} ({s['body_bytes'][name]} bytes):")
        for target, runs in by.items():
            rates = " ".join(f"{r['rate'] / 1e3:.1f}k" for r in runs)
            p99 = " ".join(f"{r['p99_ms']:.2f}" for r in runs)
            bad = sum(r["unexpected"] for r in runs)
            print(f"  {target:9s} {rates} /s, p99 {p99} ms" + (f", {bad} unexpected" if bad
                                                                   else ""))
        for peer in ("listener", "httplib"):
            pairs = list(zip(by["ours"], by[peer]))
            if name == "refused" and peer == "httplib":
                # The listener itself: the constant body on both.
                lp = list(zip(by["listener"], by["httplib"]))
                print(f"  listener / httplib (constant body): rate "
                      f"{spread([l['rate'] / h['rate'] for l, h in lp])}, p99 "
                      f"{spread([l['p99_ms'] / h['p99_ms'] for l, h in lp])}")
            print(f"  ours / {peer}: rate {spread([o['rate'] / p['rate'] for o, p in pairs])}, "
                  f"p99 {spread([o['p99_ms'] / p['p99_ms'] for o, p in pairs])}")


if __name__ == "__main__":
    main()
