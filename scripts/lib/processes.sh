# Sourced by scripts/lib/headless.sh and by the entry points that start
# processes in the background: whatever a script starts ends with it.
#
# end_with_script
#   From here on, however the script ends (its end, a failure, or SIGINT,
#   SIGTERM or SIGHUP sent to it alone), every process it started that still
#   runs, down to their own children, is sent SIGTERM, then SIGKILL if it
#   outlives end_processes' bound. It takes the script's EXIT trap; a
#   <command...> given runs there once they have ended (the script's own
#   cleanup). A signal's trap runs only once the command in the foreground
#   has ended: what takes long goes in the background, and the script waits
#   for it (wait returns at once on a trapped signal), as run_and_wait does.
#
# run_and_wait <command...>
#   Runs <command...> (a program or a shell function) in the background and
#   waits for it; its status is the command's. With end_with_script in
#   force, a signal to the script then ends it and everything it started at
#   once, not after the command is done. Bash starts a background command
#   of a script with SIGINT and SIGQUIT ignored and standard input from
#   /dev/null. cmake and ctest read nothing, but the tests they run send
#   SIGINT to the program, which would ignore it from then on: both are put
#   back here, and the command reads the script's standard input.
#
# end_processes <pid>...
#   Sends SIGTERM to each <pid> still running, waits up to 10 s for them to
#   end, sends SIGKILL to what is left and reaps those that are the shell's
#   own children.
#
# descendants_of <pid>
#   Sets the array descendant_pids to every live process below <pid>, parents
#   before their children. It forks nothing, so it finds no helper of its own.

descendants_of() {
    local -A children=()
    local stat line pid after state ppid
    for stat in /proc/[0-9]*/stat; do
        { read -r line <"$stat"; } 2>/dev/null || continue
        pid=${line%% *}
        # The command name in parentheses may hold blanks and parentheses.
        after=${line##*) }
        read -r state ppid _ <<<"$after"
        [ "$state" = Z ] || children[$ppid]+=" $pid"
    done
    descendant_pids=()
    local queue=("$1") next
    while [ ${#queue[@]} -gt 0 ]; do
        next=${queue[0]}
        queue=("${queue[@]:1}")
        for pid in ${children[$next]-}; do
            descendant_pids+=("$pid")
            queue+=("$pid")
        done
    done
}

# A zombie still answers kill -0: it has ended, and only its reaping is due.
process_running() {
    local line
    { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
    line=${line##*) }
    [ "${line%% *}" != Z ]
}

end_processes() {
    [ $# -gt 0 ] || return 0
    kill -TERM "$@" 2>/dev/null || true
    local deadline=$((SECONDS + 10)) pid left
    while :; do
        left=()
        for pid in "$@"; do
            if process_running "$pid"; then left+=("$pid"); fi
        done
        if [ ${#left[@]} -eq 0 ] || [ "$SECONDS" -ge "$deadline" ]; then break; fi
        sleep 0.05
    done
    [ ${#left[@]} -eq 0 ] || kill -KILL "${left[@]}" 2>/dev/null || true
    for pid in "$@"; do
        wait "$pid" 2>/dev/null || true
    done
}

end_script() {
    local status=$?
    trap - EXIT INT TERM HUP
    descendants_of $$
    end_processes "${descendant_pids[@]}"
    [ ${#after_script[@]} -eq 0 ] || "${after_script[@]}" || true
    exit "$status"
}

# shellcheck disable=SC2120 # the script's own cleanup is optional
end_with_script() {
    after_script=("$@")
    trap end_script EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

run_and_wait() {
    (
        trap - INT QUIT
        "$@"
    ) <&0 &
    wait $!
}
