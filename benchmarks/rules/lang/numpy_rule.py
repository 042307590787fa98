"""The benchmark rule in numpy, as a yardstick for the rule engine.

    numpy_rule.py BARS_FILE

BARS_FILE holds, for each ticker, a little-endian uint32 bar count and then that many float32 closes and as many
float32 volumes. The arrays are read first; only the computation is timed. Prints the seconds, the bars and the number
of bars on which the rule passes.
"""

import sys
import time

import numpy as np


def average(x, n):
    out = np.full(len(x), np.nan)
    if len(x) >= n:
        sums = np.cumsum(x, dtype=np.float64)
        out[n - 1:] = (sums[n - 1:] - np.concatenate(([0.0], sums[:-n]))) / n
    return out


def rule(close, volume):
    fast = average(close, 20)
    slow = average(close, 50)
    above = fast > slow
    crosses = np.zeros(len(close), dtype=bool)
    crosses[1:] = above[1:] & (fast[:-1] <= slow[:-1])
    return crosses & (volume > average(volume, 50))


def main():
    data = open(sys.argv[1], "rb").read()
    tickers = []
    at = 0
    while at < len(data):
        count = int(np.frombuffer(data, dtype="<u4", count=1, offset=at)[0])
        at += 4
        close = np.frombuffer(data, dtype="<f4", count=count, offset=at).astype(np.float64)
        at += 4 * count
        volume = np.frombuffer(data, dtype="<f4", count=count, offset=at).astype(np.float64)
        at += 4 * count
        tickers.append((close, volume))
    started = time.perf_counter()
    passes = sum(int(np.count_nonzero(rule(close, volume))) for close, volume in tickers)
    seconds = time.perf_counter() - started
    print(seconds, sum(len(close) for close, _ in tickers), passes)


main()
