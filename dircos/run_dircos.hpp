//===- run_dircos.hpp - The whole run of dircos -------------------------===//
#pragma once

// Opens COS.DAT and COS.RES, treats every bar, writes the length table and
// stops; a failure ends the run from inside. All its state is local, so a
// harness may call it again after textio::begin_run().
[[noreturn]] void run_dircos();
