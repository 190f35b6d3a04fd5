# SPDX-License-Identifier: MIT
# Helper processes that lead process groups of their own (started with setsid), tracked with the
# time each started, and their groups ended by that record. PIDs wrap at 32768 here, and a suite
# goes round them in about two minutes, so the number of a helper that ended early may belong to
# another test's process by the time this test ends (an X server, say). A group is signalled only
# while its leader is the process that was tracked, or when the leader is gone: no process is
# given a number that a living group still uses.

# started_at PID: when PID started, in clock ticks since boot; nothing when there is no PID.
started_at() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  # The fields after the command name, which may hold spaces: the state, then 18 more, then the
  # start time.
  read -r -a fields <<<"${stat##*) }"
  echo "${fields[19]}"
}

# entry_for PID: PID with when it started, the entry that the functions below take.
entry_for() { echo "$1:$(started_at "$1")"; }

# track ARRAY PID: adds the entry for PID to the array named ARRAY.
track() {
  local -n tracked=$1
  tracked+=("$(entry_for "$2")")
}

# tracked_pid ENTRY: the PID of an entry that track added.
tracked_pid() { echo "${1%%:*}"; }

# end_groups SIGNAL ENTRY...: sends SIGNAL to the group of each tracked process (or to the
# process alone when it leads none) that is still the process tracked, or gone.
end_groups() {
  local signal=$1 entry pid now
  shift
  for entry in "$@"; do
    pid=${entry%%:*}
    now=$(started_at "$pid")
    [ -z "$now" ] || [ "$now" = "${entry#*:}" ] || continue
    kill "-$signal" -- "-$pid" 2>/dev/null || kill "-$signal" "$pid" 2>/dev/null || true
  done
}

# end_and_await ENTRY: ends the group of ENTRY as end_groups does, then waits up to five seconds
# for its process to go. A zombie counts as gone, though it still answers kill -0.
end_and_await() {
  local pid=${1%%:*} state
  end_groups TERM "$1"
  for _ in $(seq 1 100); do
    [ "$(started_at "$pid")" = "${1#*:}" ] || return 0
    state=$(ps -o stat= -p "$pid" 2>/dev/null || true)
    case $state in ''|Z*) return 0 ;; esac
    sleep 0.05
  done
}
