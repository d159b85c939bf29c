#!/usr/bin/env bash
# Shots the computer needs to sink a fleet, for both kinds of fleet.
# usage: bench/sim_targeting.sh [quelvorn-sim binary] [battles] [seed]
set -euo pipefail
sim=${1:-build/quelvorn-sim}
battles=${2:-100000}
seed=${3:-2002}
for fleet in random enemy; do
    printf '%-6s ' "$fleet"
    "$sim" --battles "$battles" --seed "$seed" --fleet "$fleet"
done
