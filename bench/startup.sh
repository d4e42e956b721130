#!/usr/bin/env bash
# Whole-process start-up of the real qxbar, side by side in one run on one
# display (Xvfb 1024 × 768 × 24 with openbox and a session bus of its own):
#   floor     a bare frameless Qt window of the bar's size (bench/bare_window)
#   settings  qxbar with a Gp.INI of the [Settei] section alone
#   full      qxbar with 2970 named groups of ten apps each, whose icons are
#             real files of this machine: PNG, SVG and XPM images, ICO files,
#             the stand-in Shell32.dll, desktop entries, programs with and
#             without a desktop entry, and documents
# Each start is timed from just before exec to the window's first paint and,
# for the bar, to its first page on the screen (first_paint_probe). RUNS
# rounds (31 unless told) after two warm-up starts of each kind; a round
# starts every bar once, in an order drawn anew each round, with a start of
# the floor before each and one after the last: floor a floor b floor ...
# A busy machine stays busy for seconds, so a start and the floors beside
# it meet the same load, and no kind always follows the same one.
# Reported: medians with their quartiles; the ratio of a bar's median to the
# floor's; and the median, with quartiles, of each start's ratio to the mean
# of the two floors beside it, the figure that holds on a loaded machine.
# Nothing is pinned or given priority: the machine runs as a desktop does,
# with whatever else runs on it.
# Then the idle full bar over IDLE_SECONDS (60 unless told): wake-ups of all
# its threads (voluntary and involuntary context switches), CPU ticks, and
# its memory (PSS, private dirty) from smaps_rollup.
# The desktop gets APPS further installed applications (200 unless told),
# desktop entries that run programs of this machine, as a desktop has them.
# BASE=/path/to/another/qxbar adds that build's bar side by side (kinds
# settings-base and full-base), e.g. to compare before and after a change.
# Usage: bench/startup.sh [BUILD_DIR]    (build/ of the source tree unless told)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-31}
apps=${APPS:-200}
base=${BASE:-}
idle_seconds=${IDLE_SECONDS:-60}
probe="$build/bench/first_paint_probe"
floor="$build/bench/bare_window"
for tool in "$probe" "$floor" "$build/bin/qxbar"; do
  [ -x "$tool" ] || { echo "startup.sh: $tool is not built" >&2; exit 1; }
done
for tool in Xvfb openbox xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/qxbar-startup.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# --- the display ----------------------------------------------------------
source "$here/../scripts/xvfb.sh"
qx_start_xvfb "$work/xvfb.log" || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
pids+=($QX_XVFB_PID)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
if command -v dbus-daemon >/dev/null; then
  # A desktop has a session bus; Qt's platform parts talk to it.
  dbus-daemon --session --nofork --nopidfile --print-address=1 \
    --address="unix:path=$XDG_RUNTIME_DIR/bus" >"$work/bus.address" 2>"$work/bus.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.05; done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
else
  echo "startup.sh: no dbus-daemon: running without a session bus"
fi
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1
bar_left=$(((1024 - 632) / 2))

# --- the profiles ---------------------------------------------------------
# Candidate icon files of this machine, a few of each kind, interleaved.
collect() { find "$@" 2>/dev/null | LC_ALL=C sort | head -n 40 || true; }
mapfile -t pngs < <(collect /usr/share/icons/hicolor /usr/share/icons/Adwaita /usr/share/pixmaps -name '*.png' -size +0)
mapfile -t svgs < <(collect /usr/share/icons/hicolor/scalable /usr/share/icons/Adwaita/scalable -name '*.svg')
mapfile -t xpms < <(collect /usr/share/pixmaps -name '*.xpm')
mapfile -t icos < <(collect /usr/share /usr/lib -name '*.ico' -size +0)
mapfile -t entries < <(collect /usr/share/applications -name '*.desktop')
mapfile -t docs < <(collect /usr/share/doc -maxdepth 2 -name copyright)
programs_with_entry=()
for entry in "${entries[@]}"; do
  exec_line=$(grep -m1 '^Exec=' "$entry" | cut -d= -f2- | cut -d' ' -f1 || true)
  program=$(command -v "$exec_line" 2>/dev/null || true)
  [ -n "$program" ] && programs_with_entry+=("$program")
done
plain_programs=(/usr/bin/ls /usr/bin/cat /usr/bin/make /usr/bin/cmake /usr/bin/git /usr/bin/ninja)
shell32="$build/bin/windows/system/Shell32.dll"
icons=()
for i in $(seq 0 39); do
  for pool in pngs svgs xpms icos entries docs programs_with_entry plain_programs; do
    declare -n list=$pool
    [ ${#list[@]} -gt 0 ] && icons+=("${list[i % ${#list[@]}]}")
    unset -n list
  done
  [ -f "$shell32" ] && icons+=("$shell32")
done
printf '%s\n' "${icons[@]}" >"$work/icons.txt"

settings=$'[Settei]\r\nUpDown=B\r\nHyoji=F\r\n'
make_program_folder() {
  local folder=$1 bar=${2:-$build/bin/qxbar}
  mkdir -p "$folder"
  cp "$bar" "$folder/qxbar"
  # A freshly written program counts as private dirty memory until the
  # kernel writes it back; an installed one never does.
  sync "$folder/qxbar"
  cp -r "$build/bin/windows" "$folder/" 2>/dev/null || true
  cp "$build/bin/QxBar.html" "$folder/" 2>/dev/null || true
  printf '%s' "$settings" >"$folder/Gp.INI"
}
make_program_folder "$work/settings"
make_program_folder "$work/full"
kinds=(floor settings full)
if [ -n "$base" ]; then
  make_program_folder "$work/settings-base" "$base"
  make_program_folder "$work/full-base" "$base"
  kinds+=(settings-base full-base)
fi
awk -v groups=2970 'BEGIN { ORS = "\r\n" }
  { icon[n++] = $0 }
  END {
    for (g = 1; g <= groups; ++g) {
      file = icon[(g - 1) % n]
      print "[Gp" g "]"
      print "GpName=Group " g
      print "IconName=" file
      print "IconNo=" (file ~ /\.dll$/ ? g % 4 : 0)
      for (k = 1; k <= 10; ++k) {
        print "AppName" k "=Application " k
        print "ExeName" k "=/usr/bin/app" k
        print "WorkDir" k "=/usr/share/app" k
      }
    }
  }' "$work/icons.txt" >>"$work/full/Gp.INI"
for kind in "${kinds[@]}"; do
  [ "$kind" = floor ] && continue
  [ "${kind%-base}" = full ] && [ "$kind" != full ] && cp "$work/full/Gp.INI" "$work/$kind/"
  touch -d '-1 minute' "$work/$kind/Gp.INI"
done

# The installed applications: entries that run programs the profile does not name.
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME/applications"
mapfile -t theme_names < <(find /usr/share/icons/Adwaita/16x16 -name '*.png' -printf '%f\n' | sed 's/\.png$//' | LC_ALL=C sort | head -n 100)
n=0
for program in /usr/bin/*; do
  [ "$n" -ge "$apps" ] && break
  [ -x "$program" ] && [ -f "$program" ] || continue
  case " ${programs_with_entry[*]} ${plain_programs[*]} " in *" $program "*) continue ;; esac
  printf '[Desktop Entry]\nType=Application\nName=%s\nComment=Runs %s\nExec=%s %%F\nIcon=%s\nCategories=Utility;\nMimeType=application/x-qxbench-%s;\n' \
    "${program##*/}" "${program##*/}" "$program" "${theme_names[n % ${#theme_names[@]}]}" "$n" \
    >"$XDG_DATA_HOME/applications/qxbench-$n.desktop"
  n=$((n + 1))
done
echo "installed applications: $(find /usr/share/applications -name '*.desktop' | wc -l) of the machine and $n made"
echo "full profile: $(wc -c <"$work/full/Gp.INI") bytes, $(wc -l <"$work/icons.txt") icon files in turn" \
  "(${#pngs[@]} PNG, ${#svgs[@]} SVG, ${#xpms[@]} XPM, ${#icos[@]} ICO, ${#entries[@]} entries," \
  "${#docs[@]} documents, ${#programs_with_entry[@]} programs with an entry, ${#plain_programs[@]} without)"

# --- start to first paint -------------------------------------------------
probe_once() {
  local kind=$1
  case $kind in
    floor) "$probe" --quiet 200 "$bar_left" 0 632 20 -- "$floor" ;;
    *) "$probe" --bar "$bar_left" 0 632 20 -- "$work/$kind/qxbar" ;;
  esac 2>>"$work/probe.log"
}
record() {
  local line
  line=$(probe_once "$1") || { echo "startup.sh: $1 run $2 failed:" >&2; cat "$work/probe.log" >&2; exit 1; }
  echo "$1 run=$2 $line" >>"$work/runs.txt"
}

for kind in "${kinds[@]}"; do probe_once "$kind" >/dev/null; probe_once "$kind" >/dev/null; done
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  for kind in $(shuf -e "${kinds[@]:1}"); do
    record floor "$run"
    record "$kind" "$run"
  done
  record floor "$run"
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

# The first quartile, median and third quartile of numbers on stdin, linearly interpolated.
quartiles() {
  LC_ALL=C sort -g | awk '
    function at(p,   h, i) { h = (NR - 1) * p + 1; i = int(h); return (i >= NR) ? v[NR] : v[i] + (h - i) * (v[i + 1] - v[i]) }
    { v[NR] = $1 }
    END { if (NR == 0) print "- - -"; else printf "%.2f %.2f %.2f\n", at(0.25), at(0.5), at(0.75) }'
}
# One field (first, page, settled) of every start of a kind.
values() { grep "^$1 " "$work/runs.txt" | tr ' ' '\n' | grep "^$2=" | cut -d= -f2; }
# Each start of the kind against the mean first paint of the floors started
# just before and just after it.
paired_ratios() {
  awk -v kind="$1" -v field="$2" '
    function get(name,   i, f) { for (i = 3; i <= NF; ++i) { split($i, f, "="); if (f[1] == name) return f[2] } }
    $1 == "floor" { floor = get("first"); if (waiting != "") printf "%.4f\n", waiting / ((before + floor) / 2); waiting = ""; before = floor; next }
    $1 == kind { waiting = get(field); next }
    { waiting = "" }' "$work/runs.txt"
}
median_of() { values "$1" "$2" | quartiles | cut -d' ' -f2; }
floor_first=$(median_of floor first)
echo
echo "start to first paint, ms, $runs rounds: median [quartiles]; ratios to the floor's first paint:"
echo "of the medians, and the median [quartiles] of each start against the floors beside it"
printf '%-14s %-23s %-23s %8s %8s %-21s %8s\n' kind first page settled first/fl "first/fl beside" page/fl
for kind in "${kinds[@]}"; do
  read -r q1 first q3 < <(values "$kind" first | quartiles)
  if [ "$kind" = floor ]; then
    page_text=-
    page_ratio=-
    beside_text=-
  else
    read -r p1 page p3 < <(values "$kind" page | quartiles)
    page_text="$page [$p1 $p3]"
    page_ratio=$(awk -v a="$page" -v b="$floor_first" 'BEGIN { printf "%.3f", a / b }')
    read -r r1 ratio r3 < <(paired_ratios "$kind" first | quartiles)
    beside_text=$(awk -v a="$ratio" -v b="$r1" -v c="$r3" 'BEGIN { printf "%.3f [%.3f %.3f]", a, b, c }')
  fi
  printf '%-14s %-23s %-23s %8s %8s %-21s %8s\n' "$kind" "$first [$q1 $q3]" "$page_text" \
    "$(median_of "$kind" settled)" "$(awk -v a="$first" -v b="$floor_first" 'BEGIN { printf "%.3f", a / b }')" \
    "$beside_text" "$page_ratio"
done
[ -n "${KEEP:-}" ] && echo "every start: $work/runs.txt"

# --- the idle bar -----------------------------------------------------------
wakeups() {
  local sum=0 task v n
  for task in /proc/"$1"/task/*; do
    v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null || echo 0)
    n=$(awk '/^nonvoluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null || echo 0)
    sum=$((sum + v + n))
  done
  echo "$sum"
}
per_thread() {
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s:%s ' "$(cat "$task/comm")" \
      "$(awk '/ctxt_switches/ { s += $2 } END { print s }' "$task/status")"
  done
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
smaps() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup"; }

idle_report() {
  local kind=$1 program=$2 pid
  "$program" 2>>"$work/idle.log" &
  pid=$!
  sleep 3
  local wake0 cpu0 threads0
  wake0=$(wakeups "$pid")
  cpu0=$(cpu_ticks "$pid")
  threads0=$(per_thread "$pid")
  sleep "$idle_seconds"
  echo "$kind: $(($(wakeups "$pid") - wake0)) wake-ups, $(($(cpu_ticks "$pid") - cpu0)) CPU ticks" \
    "in ${idle_seconds} s; PSS $(smaps "$pid" Pss) kB, private dirty $(smaps "$pid" Private_Dirty) kB," \
    "private clean $(smaps "$pid" Private_Clean) kB"
  echo "  threads (switches at the start): $threads0"
  echo "  threads (switches at the end):   $(per_thread "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
echo
echo "idle over ${idle_seconds} s (ticks of $(getconf CLK_TCK) a second)"
idle_report floor "$floor"
idle_report full "$work/full/qxbar"
if [ -n "$base" ]; then idle_report full-base "$work/full-base/qxbar"; fi
