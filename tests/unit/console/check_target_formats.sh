#!/usr/bin/env bash
# Boots the format driver with the console's MIPS objects on the emulated board and checks
# the wire: every line as the formatter must render it, a carriage return after each line
# feed, and the fatal stop that ends the run.
set -euo pipefail
sim="$1"
image="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/tavrune-formats.XXXXXX")"
trap 'rm -rf "$work"' EXIT

{
  cat <<'TEXT'
Starting kernel at 80060000...
-42|  -42|-42  |-0042|-42  |
-000000005|0000000005|-1234|1234
-2147483648|-2147483648|2147483648|2147483648
-1|4294967295|ffffffff|FFFFFFFF|37777777777|37777777777|11111111111111111111111111111111
0|0|0|0|0|0|0
deadbeef|     ABC|abc     |00000ABC|1234    |
10|777|101|00000101|101     |
-3|4|5|00006|    7|1f
5|ab|CD|A|str
A|  B|C  |  D|E|F|A
ab|   ab|ab   |   ab|ab   |abc||abcdef|   |
%|100% sure|%|i7|hd|l|L|+d|#x|B
-5d|-d|.4d|1    |00002|l5d
TEXT
  printf '%255s5|\n' ''
  printf 'abc\nxy5fatal error in lp_Print!'
} | sed -z 's/\n/\n\r/g' > "$work/expected"

"$sim" "$image" > "$work/wire" 2> "$work/summary" || { cat "$work/summary"; exit 1; }
grep -q "halted" "$work/summary" || { echo "the run did not end in the fatal stop's halt:"; cat "$work/summary"; exit 1; }
if ! cmp -s "$work/expected" "$work/wire"; then
  echo "the wire differs from the expected text:"
  diff <(cat -A "$work/expected") <(cat -A "$work/wire") || true
  exit 1
fi
