#!/usr/bin/env bash
# Shots the computer needs to sink a fleet, at each level, for both kinds of fleet.
# usage: bench/sim_targeting.sh [quelvorn-sim binary] [battles] [seed]
set -euo pipefail
sim=${1:-build/quelvorn-sim}
battles=${2:-100000}
seed=${3:-2002}
for niveau in facile normal difficile; do
    for fleet in random enemy; do
        printf '%-6s ' "$fleet"
        "$sim" --niveau "$niveau" --battles "$battles" --seed "$seed" --fleet "$fleet"
    done
done
