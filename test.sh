#!/usr/bin/env bash
# Builds QuelVorn (installing what is missing) and runs every test: the plain build, the same suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer, then a short fuzzing of the file readers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)

# Warnings are errors here, so none can come back; ./run.sh builds in its own folder without. This tree is
# built in Release, as the player's: GCC warns at -O3 about what -O2 lets pass; the sanitized tree below keeps
# RelWithDebInfo, with its line tables for the reports.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=ON -DVORN_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
# The real-window tests (x11.*) wait on real time, not on the processor: they run once, in the sanitized
# build below, where the X code they alone reach is checked too.
ctest --test-dir build --output-on-failure -j"$jobs" -E '^x11[.]'

# Every sanitizer report aborts its test. The soak plays 200 games there instead of 2,000: each costs
# several times more.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_TESTS=ON -DVORN_WERROR=ON -DVORN_SANITIZE=ON \
    >/dev/null
cmake --build build-asan -j"$jobs"
QUELVORN_SOAK_PARTIES=200 ctest --test-dir build-asan --output-on-failure -j"$jobs"
# Also a report from a process whose exit status no test reads.
if grep -E 'SUMMARY: (AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer)' \
    build-asan/Testing/Temporary/LastTest.log; then
    echo "Rapport de sanitizer : voir build-asan/Testing/Temporary/LastTest.log" >&2
    exit 1
fi

# Four readers for 15 s each, side by side: 60 s of fuzzing in all.
fuzz/run.sh 15 build-fuzz
