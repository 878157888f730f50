#!/usr/bin/env python3
"""Reference gamma tables of the receiving cards and the sending card's wide tables, computed with numpy from the
formulas the panel implements, for the sender's test to compare with what the panel sends.

Prints one line per table: "<kind> <gamma in tenths> <entries...>", kind "card" (256 entries of a 12-bit card),
"wide10" (1024 entries) or "wide12" (4096 entries). The gammas are the given tenths, or 10 to 40 and a few outside
the range when none are given.
"""

import sys

import numpy as np


def exponent(tenths):
    # The value in tenths divided in single precision, then widened; outside 1.0 to 4.0 the curve takes 2.8.
    gamma = float(np.float32(tenths) / np.float32(10.0))
    return gamma, (gamma if 1.0 <= gamma <= 4.0 else 2.8)


def card_table(tenths, depth=12, ratio=1.0):
    _, e = exponent(tenths)
    top = max(ratio * (1 << depth) - 1.0, 1023.0)
    shift = 16 - depth
    idx = np.arange(256, dtype=np.float64)
    a = top * np.power(idx / 255.0, e)
    if e > 1.0:
        # The dark entries below their own index rise to it; K is the highest of them.
        below = np.nonzero(a[1:] < idx[1:])[0] + 1
        k = int(below.max()) if below.size else 1
        a[below] = idx[below]
        if k <= 4:
            lo, mid, hi = 2, 3, 4
        elif k <= 100:
            t = k // 3
            lo, mid, hi = 2 * t, 3 * t, 4 * t
        else:
            lo, mid, hi = 66, 99, 132
        # A five-tap mean whose width grows by one to the window's middle and shrinks after it.
        widths = list(range(2, 2 + (mid - lo))) + list(range(2 + (mid - lo), 2 + (mid - lo) - (hi - mid), -1))
        smoothed = a.copy()
        for j, w in zip(range(lo, hi), widths):
            taps = [j - w // 2, j - w // 3, j, j + w // 3, j + w // 2]
            smoothed[j] = 0.2 * a[taps].sum()
        a[lo:hi] = smoothed[lo:hi]
    v = np.floor(a * (65535.0 / top) + 0.5).astype(np.uint64)
    v = np.floor(v.astype(np.float64) * ratio).astype(np.uint64)
    return ((v >> shift) << shift).astype(np.int64)


def wide_table(tenths, last):
    gamma, _ = exponent(tenths)
    idx = np.arange(last + 1, dtype=np.float64)
    v = np.floor(65535.0 * np.power(idx / last, gamma) + 0.5).astype(np.int64)
    v[last] = 65535
    return v


def main():
    tenths = [int(t) for t in sys.argv[1:]] or [0, 5] + list(range(10, 41)) + [41, 45]
    out = []
    for t in tenths:
        out.append("card %d %s" % (t, " ".join(map(str, card_table(t)))))
        out.append("wide10 %d %s" % (t, " ".join(map(str, wide_table(t, 1023)))))
        out.append("wide12 %d %s" % (t, " ".join(map(str, wide_table(t, 4095)))))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
