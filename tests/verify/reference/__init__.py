"""An independent double-precision analysis of frame models, for the tests.

It reads MODEL.TOML and Frame3DD .3dd files with readers of its own, builds
each bar's stiffness and fixed-end forces from beam theory (Hermite shape
functions, which are the exact deflected shapes of a prismatic bar loaded at
its ends), condenses released bar ends, and solves the assembled equations by
a profile Cholesky factorization. Its results have the shape of RESULTS.JSON
so that the tests compare the two directly.
"""
