#!/usr/bin/env bash
# Builds the domain record fuzzers with clang and runs each briefly from the
# seed corpus. Skipped (passing) where clang with libFuzzer is not installed.
# Argument: the main build's bin directory (the fuzz build goes beside it).
set -euo pipefail
tests_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$(cd "${1:?bin directory}/.." && pwd)/fuzz"
seconds=${ZAVILO_FUZZ_SECONDS:-15}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
if ! command -v clang++ >/dev/null ||
   ! printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' |
     clang++ -x c++ -fsanitize=fuzzer - -o "$probe/probe" 2>/dev/null; then
  echo "clang with libFuzzer is not installed: fuzzing skipped"
  exit 0
fi

cmake -S "$tests_dir/fuzz" -B "$build_dir" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$build_dir"

for fuzzer in "$build_dir"/*_fuzzer; do
  name=$(basename "$fuzzer")
  # New inputs go to a scratch folder, never into the seeds in the tree.
  work="$probe/$name"
  mkdir -p "$work"
  seeds=()
  [ -d "$tests_dir/fuzz/corpus" ] && seeds=("$tests_dir/fuzz/corpus")
  dict=()
  [ -f "$tests_dir/fuzz/${name%_fuzzer}.dict" ] && dict=("-dict=$tests_dir/fuzz/${name%_fuzzer}.dict")
  echo "running $name for ${seconds}s"
  "$fuzzer" "$work" "${seeds[@]}" "${dict[@]}" -max_total_time="$seconds" -seed=1 \
    -artifact_prefix="$build_dir/$name-" -print_final_stats=1
done
