# shellcheck shell=bash
# Sourced by scripts/windows-check and scripts/cross-check: the inputs both
# give the programs of another system and of this one, to compare what
# they write.
#
#   duke_map_sources DIR [FUZZED]  writes the bundled map and awkward map
#                       sources into DIR (a file each), and FUZZED (40 unless
#                       given) fuzzed ones, always the same for a count
#   duke_answer_scripts DIR        writes dukedit's answer scripts into DIR:
#                       answers-lf, answers-crlf, answers-refused (refused
#                       answers asked again) and answers-short (input that
#                       ends early)
#   duke_recommended    the recommended answers, one word each

# The suggested answers, one a line, as the tests check them.
duke_recommended=$(cat "$(dirname "${BASH_SOURCE[0]}")/answers.txt")

duke_map_sources() { # dir [fuzzed]
  local repo
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  mkdir -p "$1"
  cp "$repo/data/MAPDATA.DAT" "$1/bundled"
  python3 - "$1" "${2:-40}" <<'PYTHON'
import os, random, sys
out, count = sys.argv[1], int(sys.argv[2])
def put(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
row = b"1234567890" * 4 + b"1234"
put("empty", b"")
put("lf_only", (row + b"\n") * 14)
put("cr_only", (row + b"\r") * 14)
put("no_last_line_end", b"\r\n".join([row] * 14))
put("long_lines", (row + b"X" * 30 + b"\r\n") * 14)
put("short_lines", b"".join(b"7" * n + b"\r\n" for n in range(14)))
put("few_lines", (row + b"\r\n") * 5)
put("many_lines", (row + b"\r\n") * 40)
put("end_byte_midway", (row + b"\r\n") * 6 + b"12\x1a34\r\n" + (row + b"\r\n") * 7)
put("end_byte_first", b"\x1a" + (row + b"\r\n") * 14)
put("cr_cr_lf", (row + b"\r\r\n") * 14)
put("every_byte", bytes(range(256)) * 3)
put("blank_and_zero", (b" " * 22 + b"\x00" * 22 + b"\r\n") * 14)
put("high_bytes", (bytes(range(0x80, 0xAC)) + b"\r\n") * 14)
rng = random.Random(20261222)
alphabet = b"0123456789 ^@#.~\r\n\x1a\x00\xff\t"
for i in range(count):
    size = rng.choice([0, 1, 43, 44, 45, 100, 616, 700, 2000])
    if i % 2 == 0:
        data = bytes(rng.choice(alphabet) for _ in range(size))
    else:
        data = bytes(rng.randrange(256) for _ in range(size))
    put("fuzz_%03d" % i, data)
PYTHON
}

duke_answer_scripts() { # dir
  mkdir -p "$1"
  # shellcheck disable=SC2086
  printf '%s\n' $duke_recommended >"$1/answers-lf"
  printf '%s\r\n' 100 10000 5 200 5000 10 7 10 10 10 10 300 1000 1000 5000 >"$1/answers-crlf"
  # Refused answers (out of range, not a number; a second word is fine)
  # are asked again.
  printf '%s\n' 9 101 abc 42 "  -5" 0 "7 apples" 2 3 4 5 6 7 8 9 10 11 12 13 14 >"$1/answers-refused"
  head -n 3 "$(dirname "${BASH_SOURCE[0]}")/answers.txt" >"$1/answers-short"
}
