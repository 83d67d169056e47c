#!/usr/bin/env bash
# Builds the domain record fuzzers with the project's clang and runs each
# briefly from the seed corpus.
# Argument: the main build's bin directory (the fuzz build goes beside it).
set -euo pipefail
tests_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$(cd "${1:?bin directory}/.." && pwd)/fuzz"
seconds=${ZAVILO_FUZZ_SECONDS:-15}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake -S "$tests_dir/fuzz" -B "$build_dir" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_C_COMPILER=clang-16 >/dev/null
cmake --build "$build_dir"

for fuzzer in "$build_dir"/*_fuzzer; do
  name=$(basename "$fuzzer")
  # New inputs go to a scratch folder, never into the seeds in the tree.
  work="$scratch/$name"
  mkdir -p "$work"
  seeds=()
  [ -d "$tests_dir/fuzz/corpus" ] && seeds=("$tests_dir/fuzz/corpus")
  dict=()
  [ -f "$tests_dir/fuzz/${name%_fuzzer}.dict" ] && dict=("-dict=$tests_dir/fuzz/${name%_fuzzer}.dict")
  echo "running $name for ${seconds}s"
  "$fuzzer" "$work" "${seeds[@]}" "${dict[@]}" -max_total_time="$seconds" -seed=1 \
    -artifact_prefix="$build_dir/$name-" -print_final_stats=1
done
