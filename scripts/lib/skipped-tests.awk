# Reads a ctest log (build/PRESET/Testing/Temporary/LastTest.log) and prints
# the tests that skipped, grouped by GoogleTest's message: a line "  why:"
# and under it the tests' names, each indented by four blanks. Used by
# scripts/test.
#
# A skip's message is the text between "FILE:LINE: Skipped" and the test's
# "[  SKIPPED ]" line, less the "Google Test trace:" that GoogleTest adds
# under it for a test inside a SCOPED_TRACE (the trace names the test's row,
# not the reason, so two rows skipped for one reason stay in one group).
/^[0-9]+\/[0-9]+ Test: / { name = $3; next }
/: Skipped$/ { reading = 1; tracing = 0; why = ""; next }
reading && /^\[  SKIPPED \]/ {
  if (why == "") why = "(no reason given)"
  if (!(why in names)) order[++reasons] = why
  names[why] = names[why] "    " name "\n"
  reading = 0
  next
}
reading && /^Google Test trace:$/ { tracing = 1; next }
reading && !tracing { why = (why == "" ? $0 : why " " $0) }
END { for (i = 1; i <= reasons; i++) printf "  %s:\n%s", order[i], names[order[i]] }
