# Reads a ctest log (build/PRESET/Testing/Temporary/LastTest.log) and prints
# the tests that skipped, grouped by GoogleTest's message: a line "  why:"
# and under it the tests' names, each indented by four blanks. Used by
# scripts/test.
#
# A skip's message is the text between "FILE:LINE: Skipped" and the test's
# "[  SKIPPED ]" line, less the "Google Test trace:" that GoogleTest adds
# under it for a test inside a SCOPED_TRACE (the trace names the test's row,
# not the reason, so two rows skipped for one reason stay in one group).
# Messages that differ only in their numbers ("peak memory of 1234 KB")
# are one group, its reason with N in place of each number, and each test
# followed by its own numbers: "    Suite.Test (N = 1234)".
/^[0-9]+\/[0-9]+ Test: / { name = $3; next }
/: Skipped$/ { reading = 1; tracing = 0; why = ""; next }
reading && /^\[  SKIPPED \]/ {
  if (why == "") why = "(no reason given)"
  key = ""
  numbers = ""
  rest = why
  while (match(rest, /[0-9]+/)) {
    key = key substr(rest, 1, RSTART - 1) "N"
    numbers = numbers (numbers == "" ? "" : ", ") substr(rest, RSTART, RLENGTH)
    rest = substr(rest, RSTART + RLENGTH)
  }
  key = key rest
  if (!(key in count)) {
    order[++reasons] = key
    first[key] = why
  }
  if (why != first[key]) differs[key] = 1
  n = ++count[key]
  tests[key, n] = name
  numbers_of[key, n] = numbers
  reading = 0
  next
}
reading && /^Google Test trace:$/ { tracing = 1; next }
reading && !tracing { why = (why == "" ? $0 : why " " $0) }
END {
  for (i = 1; i <= reasons; i++) {
    key = order[i]
    printf "  %s:\n", (key in differs) ? key : first[key]
    for (n = 1; n <= count[key]; n++) {
      printf "    %s%s\n", tests[key, n], (key in differs) ? " (N = " numbers_of[key, n] ")" : ""
    }
  }
}
