#!/usr/bin/env bash
# Builds the map, settings, options and records, and kept campaign fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs them side by side for a bounded time, each on a copy of its seed corpus
# so that the repository's corpus never changes. Any crash, hang or sanitizer report fails; its input is kept
# in the build folder.
# Usage: fuzz/run.sh [seconds per target, default 15] [build folder, default build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
duree=${1:-15}
dossier=$(realpath -m "${2:-build-fuzz}")
mkdir -p "$dossier"

drapeaux=(-std=c++20 -O1 -g -Wall -Wextra -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
          -fno-omit-frame-pointer)
clang++ "${drapeaux[@]}" fuzz/fuzz_carte.cpp campaign/lecteurCarte.cpp campaign/placementCarte.cpp \
    -o "$dossier/fuzz_carte" &
c1=$!
clang++ "${drapeaux[@]}" fuzz/fuzz_reglage.cpp shell/lecteurReglage.cpp -o "$dossier/fuzz_reglage" &
c2=$!
# The readers' messages go through the catalogue (platform/langue.cpp, glibc's gettext).
clang++ "${drapeaux[@]}" fuzz/fuzz_options.cpp shell/fichierCles.cpp shell/preferences.cpp shell/palmares.cpp \
    platform/fichiers.cpp platform/ecritures.cpp platform/langue.cpp -o "$dossier/fuzz_options" &
c3=$!
clang++ "${drapeaux[@]}" fuzz/fuzz_campagne.cpp campaign/sauvegarde.cpp shell/fichierCles.cpp shell/palmares.cpp \
    platform/fichiers.cpp platform/ecritures.cpp platform/langue.cpp -o "$dossier/fuzz_campagne" &
c4=$!
wait $c1
wait $c2
wait $c3
wait $c4

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
pids=()
cibles=(carte reglage options campagne)
for cible in "${cibles[@]}"; do
    rm -rf "$dossier/corpus-$cible" "$dossier/trouve-$cible"
    cp -r "fuzz/corpus/$cible" "$dossier/corpus-$cible"
    mkdir -p "$dossier/trouve-$cible"
    # A single input taking 5 s is a hang; readers give up after 64 KiB, so inputs stay small.
    "$dossier/fuzz_$cible" -max_total_time="$duree" -timeout=5 -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="$dossier/trouve-$cible/" "$dossier/corpus-$cible" > "$dossier/fuzz_$cible.log" 2>&1 &
    pids+=($!)
done

echec=0
for i in "${!cibles[@]}"; do
    cible=${cibles[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz_$cible : $(grep -m1 '^stat::number_of_executed_units' "$dossier/fuzz_$cible.log" |
            awk '{print $2}') entrées en ${duree} s, aucune faute"
    else
        echec=1
        echo "ÉCHEC fuzz_$cible : voir $dossier/fuzz_$cible.log et $dossier/trouve-$cible/"
        tail -n 40 "$dossier/fuzz_$cible.log"
    fi
done
exit $echec
