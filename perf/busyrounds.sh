#!/usr/bin/env bash
# How the three scores move with other busy processes: for 0, 1, N/2, N-1, N and 2N busy
# loops (N = processors online), one `--run all --json` each, in rounds that go through
# the levels in turn (forwards, then backwards), so that a busier stretch of a shared
# machine falls on every level. Prints one line a run and then the medians per level.
#   perf/busyrounds.sh TKWBENCH [ROUNDS]      (default 2 rounds; about 20 s a run; needs jq)
# With LEAVE="3 2 1.5" the levels are instead the processors to leave free: before each
# run the machine's own background is sampled for a second and as many busy loops are
# added as bring the others to N minus that many.
set -euo pipefail
program=${1:?usage: busyrounds.sh TKWBENCH [ROUNDS]}
rounds=${2:-2}
n=$(nproc)
if [[ -n ${LEAVE:-} ]]; then
    read -r -a levels <<<"$LEAVE"
else
    levels=(0 1 $((n / 2)) $((n - 1)) "$n" $((2 * n)))
fi
out=$(mktemp -d)
busy=()

stop_busy() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
    busy=()
}
trap 'stop_busy; rm -rf "$out"' EXIT

# The steal ticks and all ticks of the cpu line of /proc/stat.
ticks() { awk '/^cpu /{t=0; for (i = 2; i <= 9; i++) t += $i; print $9, t}' /proc/stat; }

echo "processors $n, levels ${levels[*]}, rounds $rounds" >&2
printf 'round\tbusy\tcpu\tdisk\tvideo\tothers_cpu\tothers_disk\tothers_video\tsteal%%\n'
for ((round = 0; round < rounds; round++)); do
    order=("${levels[@]}")
    if ((round % 2 == 1)); then
        order=()
        for ((i = ${#levels[@]} - 1; i >= 0; i--)); do order+=("${levels[i]}"); done
    fi
    for level in "${order[@]}"; do
        count=$level
        if [[ -n ${LEAVE:-} ]]; then
            read -r b0 t0 < <(awk '/^cpu /{print $2 + $3 + $4 + $7 + $8, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9}' /proc/stat)
            sleep 1
            read -r b1 t1 < <(awk '/^cpu /{print $2 + $3 + $4 + $7 + $8, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9}' /proc/stat)
            count=$(awk -v b=$((b1 - b0)) -v t=$((t1 - t0)) -v n="$n" -v l="$level" \
                'BEGIN { c = n - l - n * b / t; print (c > 0 ? int(c + 0.5) : 0) }')
        fi
        echo "level $level: $count busy loops" >&2
        for ((i = 0; i < count; i++)); do
            bash -c 'while :; do :; done' &
            busy+=($!)
        done
        sleep 0.5
        read -r steal0 total0 < <(ticks)
        QT_QPA_PLATFORM=offscreen "$program" --run all --json >"$out/run.json" 2>/dev/null || true
        read -r steal1 total1 < <(ticks)
        stop_busy
        steal=$(awk -v s=$((steal1 - steal0)) -v t=$((total1 - total0)) \
            'BEGIN { printf("%.2f", t > 0 ? 100 * s / t : 0) }')
        jq -r --arg r "$round" --arg l "$level" --arg s "$steal" \
            '[$r, $l, .scores.cpu.score, .scores.disk.score, .scores.video.score,
              .conditions.tests.cpu.otherProcessesPercent,
              .conditions.tests.disk.otherProcessesPercent,
              .conditions.tests.video.otherProcessesPercent, $s] | @tsv' "$out/run.json" |
            tee -a "$out/rows.tsv"
        sleep 1
    done
done

# Medians per level; "others" in processors (otherProcessesPercent / 100).
echo
printf 'busy\tcpu\tdisk\tvideo\tothers(cpu test)\tsteal%%\n'
for level in "${levels[@]}"; do
    awk -F'\t' -v l="$level" '$2 == l' "$out/rows.tsv" | sort -t$'\t' -k3,3n |
        awk -F'\t' '{ c[NR] = $3; d[NR] = $4; v[NR] = $5; o[NR] = $6; s[NR] = $9 }
            function med(a, n,   b, i, j, t) {
                for (i = 1; i <= n; i++) b[i] = a[i]
                for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
                    if (b[j] < b[i]) { t = b[i]; b[i] = b[j]; b[j] = t }
                return n % 2 ? b[(n + 1) / 2] : (b[n / 2] + b[n / 2 + 1]) / 2
            }
            END { printf "%s\t%d\t%d\t%d\t%.1f\t%.2f\n", l, med(c, NR), med(d, NR),
                  med(v, NR), med(o, NR) / 100, med(s, NR) }' l="$level"
done
