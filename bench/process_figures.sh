# SPDX-License-Identifier: MIT
# Sourced by the benchmarks: what a running process has cost so far, read from /proc.

# cpu_ms PID: user + system CPU time in milliseconds.
cpu_ms() { echo $(( $(awk '{print $14 + $15}' "/proc/$1/stat") * 1000 / $(getconf CLK_TCK) )); }

# switch_counts PID: one line per thread, its id and its context switches so far.
switch_counts() {
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(awk '/ctxt_switches/ {n += $2} END {print n}' "$task/status" 2>/dev/null)"
  done
}

# wakeups BEFORE AFTER: the context switches between two switch_counts files, with the threads
# that ended meanwhile (they woke at least to end); threads that began count from zero.
wakeups() {
  awk 'NR == FNR {before[$1] = $2; next} {n += $2 - before[$1]; delete before[$1]}
       END {print "wake-ups (context switches of threads alive at the end)", n, "; threads ended meanwhile", length(before)}' \
    "$1" "$2"
}
