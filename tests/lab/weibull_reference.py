#!/usr/bin/env python3
"""Reference values for the Weibull fit's tests, computed independently of the program.

The program solves the likelihood equations in closed form and takes the information matrix
from analytic second derivatives. Here the log-likelihood alone is written down and maximised by
a plain Nelder-Mead search over (ln shape, ln scale), and the information matrix is taken by
central finite differences of that log-likelihood; the bounds follow the same definitions
(two-sided 90 %, Fisher matrix: log-normal shape and scale, B10 through its logarithm).
Run: python3 tests/lab/weibull_reference.py
"""
import math

Z95 = 1.6448536269514722


def log_likelihood(shape, scale, failures, suspensions):
    value = 0.0
    for t in failures:
        value += math.log(shape / scale) + (shape - 1) * math.log(t / scale) - (t / scale) ** shape
    for t in suspensions:
        value -= (t / scale) ** shape
    return value


def nelder_mead(f, start, step=0.3, tolerance=1e-15, iterations=20000):
    points = [list(start)]
    for i in range(len(start)):
        p = list(start)
        p[i] += step
        points.append(p)
    values = [f(p) for p in points]
    for _ in range(iterations):
        order = sorted(range(len(points)), key=lambda i: values[i])
        points = [points[i] for i in order]
        values = [values[i] for i in order]
        if abs(values[-1] - values[0]) < tolerance and max(abs(a - b) for a, b in zip(points[0], points[-1])) < 1e-12:
            break
        centroid = [sum(p[i] for p in points[:-1]) / (len(points) - 1) for i in range(len(start))]
        worst = points[-1]
        reflected = [c + (c - w) for c, w in zip(centroid, worst)]
        fr = f(reflected)
        if fr < values[0]:
            expanded = [c + 2 * (c - w) for c, w in zip(centroid, worst)]
            fe = f(expanded)
            points[-1], values[-1] = (expanded, fe) if fe < fr else (reflected, fr)
        elif fr < values[-2]:
            points[-1], values[-1] = reflected, fr
        else:
            contracted = [c + 0.5 * (w - c) for c, w in zip(centroid, worst)]
            fc = f(contracted)
            if fc < values[-1]:
                points[-1], values[-1] = contracted, fc
            else:
                best = points[0]
                points = [best] + [[b + 0.5 * (p_i - b) for b, p_i in zip(best, p)] for p in points[1:]]
                values = [values[0]] + [f(p) for p in points[1:]]
    return points[0]


def fit(failures, suspensions):
    lives = failures + suspensions
    start = [0.0, math.log(sum(lives) / len(lives))]
    best = nelder_mead(lambda p: -log_likelihood(math.exp(p[0]), math.exp(p[1]), failures, suspensions), start)
    shape, scale = math.exp(best[0]), math.exp(best[1])
    # Information matrix in (shape, scale) by central differences.
    hs, he = shape * 1e-4, scale * 1e-4
    ll = lambda b, e: log_likelihood(b, e, failures, suspensions)
    f_bb = (ll(shape + hs, scale) - 2 * ll(shape, scale) + ll(shape - hs, scale)) / hs ** 2
    f_ee = (ll(shape, scale + he) - 2 * ll(shape, scale) + ll(shape, scale - he)) / he ** 2
    f_be = (ll(shape + hs, scale + he) - ll(shape + hs, scale - he) - ll(shape - hs, scale + he)
            + ll(shape - hs, scale - he)) / (4 * hs * he)
    a, b, c = -f_bb, -f_be, -f_ee
    det = a * c - b * b
    var_shape, var_scale, cov = c / det, a / det, -b / det
    def bounds(value, var):
        spread = math.exp(Z95 * math.sqrt(var) / value)
        return value, value / spread, value * spread
    w = math.log(-math.log(0.9))
    b10 = scale * (-math.log(0.9)) ** (1 / shape)
    d_shape, d_scale = -w / shape ** 2, 1 / scale
    var_log_b10 = d_scale ** 2 * var_scale + d_shape ** 2 * var_shape + 2 * d_shape * d_scale * cov
    spread = math.exp(Z95 * math.sqrt(var_log_b10))
    return bounds(shape, var_shape), bounds(scale, var_scale), (b10, b10 / spread, b10 * spread)


SAMPLES = {
    # Lieblein and Zelen's 23 ball bearings (millions of revolutions), complete.
    "ball bearings": ([17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48, 51.84, 51.96, 54.12, 55.56, 67.80, 68.64,
                       68.64, 68.88, 84.12, 93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40], []),
    # Seven failures and three suspensions beyond the last failure (hours).
    "censored at the end": ([150, 340, 560, 800, 1130, 1720, 2470], [4210, 5230, 6890]),
    # Gear pairs at one torque (cycles): three wear failures, a test aborted early and two completed.
    "gear pairs": ([1.2e6, 2.5e6, 3.1e6], [0.8e6, 4.0e6, 4.0e6]),
}

if __name__ == "__main__":
    for name, (failures, suspensions) in SAMPLES.items():
        shape, scale, b10 = fit(failures, suspensions)
        print(f"{name}: shape {shape[0]:.6g} [{shape[1]:.6g}, {shape[2]:.6g}]  scale {scale[0]:.6g} "
              f"[{scale[1]:.6g}, {scale[2]:.6g}]  B10 {b10[0]:.6g} [{b10[1]:.6g}, {b10[2]:.6g}]")
