#!/usr/bin/env bash
# README's "Many files, many machines" example, run for real. A second account on this machine,
# reached through an ssh server of the test's own on the loopback address, stands in for the
# other machine; both accounts see the videos and the output folder at the same paths, as
# shared storage would give them.
#   0. The version check the README gives: the same version on both machines.
#   1. Both machines up: every file stamped, some over there, exactly as one orvelle-cli run
#      here stamps them.
#   2. The other machine goes down in the middle of a file: that file is stamped here on a retry,
#      and nothing half-written is left behind.
#   3. Every machine named is down: parallel fails and its job log names every file that was not
#      stamped.
#   4. The machine is back: --resume-failed stamps them.
# Usage: many_machines.sh PATH-TO-orvelle-cli PATH-TO-README.md
set -euo pipefail
cli=$1
readme=$2

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: starting an ssh server and logging in as a second account need root"
  exit 77
fi
for tool in /usr/sbin/sshd ssh ssh-keygen parallel ffmpeg python3 pgrep; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

account=orvelle-peer
peer=peer
work=$(mktemp -d)
chmod 755 "$work"
sshd_pid=
keys_file=
key_comment=orvelle-many-machines-$$-$RANDOM
made_privsep=

fail() {
  echo "FAIL: $*"
  exit 1
}

# Every process under a process id, deepest first, so none is orphaned before it is stopped.
descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    descendants "$child"
    echo "$child"
  done
}

start_server() {
  /usr/sbin/sshd -D -f "$work/ssh/sshd_config" -E "$work/ssh/sshd.log" &
  sshd_pid=$!
  for _ in $(seq 50); do
    timeout 10 ssh -F "$work/ssh/ssh_config" "$peer" true 2> /dev/null && return 0
    kill -0 "$sshd_pid" 2> /dev/null || break
    sleep 0.2
  done
  cat "$work/ssh/sshd.log"
  fail "the test's ssh server did not let $account in"
}

# Processes of a user that have not ended (an ended one waits a moment for its parent).
living_processes_of() {
  ps -u "$1" -o pid=,stat=,args= | awk '$2 !~ /^Z/'
}

# As a machine going down: the server and every session under it end. The server is held
# first, so it starts no session while its sessions are stopped; whatever still runs as the
# account was started through it and is stopped by its process id too.
stop_server() {
  [ -n "$sshd_pid" ] || return 0
  kill -STOP "$sshd_pid"
  local pids
  pids=$(descendants "$sshd_pid")
  # shellcheck disable=SC2086 # one word per process id
  kill $pids 2> /dev/null || true
  kill -TERM "$sshd_pid"
  kill -CONT "$sshd_pid"
  wait "$sshd_pid" 2> /dev/null || true
  sshd_pid=
  for _ in $(seq 250); do
    pids=$(living_processes_of "$account" | awk '{ print $1 }')
    [ -n "$pids" ] || return 0
    # shellcheck disable=SC2086
    kill $pids 2> /dev/null || true
    sleep 0.02
  done
  echo "processes of $account would not end: $(living_processes_of "$account")"
  return 1
}

cleanup() {
  stop_server || true
  if [ -n "$keys_file" ] && [ -f "$keys_file" ]; then
    grep -v -F "$key_comment" "$keys_file" > "$work/authorized_keys" || true
    if [ -s "$work/authorized_keys" ]; then
      cat "$work/authorized_keys" > "$keys_file"
    else
      rm -f "$keys_file"
    fi
  fi
  if [ -n "$made_privsep" ]; then
    rmdir /run/sshd 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The other machine's account: an unprivileged one, let in with a key made for this run only.
if ! id "$account" > /dev/null 2>&1; then
  useradd --create-home --shell /bin/sh --password '*' --comment "Orvelle test peer" "$account"
fi
home=$(getent passwd "$account" | cut -d: -f6)
install -d -m 700 -o "$account" -g "$account" "$home/.ssh"
mkdir -m 700 "$work/ssh"
ssh-keygen -q -t ed25519 -N '' -C "$key_comment" -f "$work/ssh/client_key"
ssh-keygen -q -t ed25519 -N '' -C orvelle-test-host -f "$work/ssh/host_key"
keys_file=$home/.ssh/authorized_keys
cat "$work/ssh/client_key.pub" >> "$keys_file"
chown "$account:$account" "$keys_file"
chmod 600 "$keys_file"

# Orvelle at the same path for both accounts, as on machines that installed the same version.
mkdir -m 755 "$work/bin"
install -m 755 "$cli" "$work/bin/orvelle-cli"
# Neither account brings saved choices: only the example's options decide the stamp.
mkdir -m 700 "$work/config" "$work/data"
install -d -m 700 -o "$account" -g "$account" "$work/peer"

# A sanitizer build runs over there with the settings it runs with here.
peer_environment="PATH=$work/bin:/usr/local/bin:/usr/bin:/bin XDG_CONFIG_HOME=$work/peer/config"
peer_environment+=" XDG_DATA_HOME=$work/peer/data"
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  value=${!name:-}
  [ -n "$value" ] || continue
  if [[ $value =~ suppressions=([^:]*) ]]; then
    install -m 644 "${BASH_REMATCH[1]}" "$work/bin/$name.supp"
    value=${value//"${BASH_REMATCH[1]}"/$work/bin/$name.supp}
  fi
  peer_environment+=" $name=$value"
done

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/ssh/sshd_config" << EOF
ListenAddress 127.0.0.1:$port
HostKey $work/ssh/host_key
PidFile none
AllowUsers $account
AuthenticationMethods publickey
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
PermitRootLogin no
AllowTcpForwarding no
X11Forwarding no
SetEnv $peer_environment
EOF
cat > "$work/ssh/ssh_config" << EOF
Host $peer
  HostName 127.0.0.1
  Port $port
  User $account
  IdentityFile $work/ssh/client_key
  IdentitiesOnly yes
  UserKnownHostsFile $work/ssh/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  BatchMode yes
  ConnectTimeout 5
EOF
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/ssh/host_key.pub")" > "$work/ssh/known_hosts"
# sshd insists on its privilege separation folder, which only its service would have made.
if [ ! -d /run/sshd ]; then
  mkdir -m 755 /run/sshd
  made_privsep=1
fi
start_server

# Four clips whose names hold spaces and quotes, on the "shared storage"; each takes a moment
# to stamp, so the other machine can go down in the middle of one.
shared=$work/shared
stamped=$shared/stamped
mkdir -m 755 "$shared" "$shared/videos"
mkdir -m 777 "$stamped"
clips=("$shared/videos/Gate it's 1.mp4" "$shared/videos/Gate \"north\" 2.mp4"
       "$shared/videos/Gate it's 3.mp4" "$shared/videos/Gate \"north\" 4.mp4")
for i in "${!clips[@]}"; do
  ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=640x360:rate=25,hue=h=$((i * 90))" \
         -f lavfi -i "sine=frequency=$((440 + i * 110)):sample_rate=48000" -t 6 \
         -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest "${clips[$i]}"
  chmod 644 "${clips[$i]}"
done

# The section's block of shell that holds a text.
readme_block() {
  awk -v text="$1" '
    /^## Many files, many machines/ { section = 1; next }
    section && /^## / { exit }
    section && /^```sh/ { block = ""; inblock = 1; next }
    inblock && /^```/ { inblock = 0; if (index(block, text)) { printf "%s", block; exit } next }
    inblock { block = block $0 "\n" }' "$readme"
}

# The example as the README writes it; only the host list and the shared folder differ.
example=$(readme_block --joblog)
[ -n "$example" ] || fail "README.md has no example with --joblog under \"Many files, many machines\""
hosts_in_readme='--sshlogin :,alpha,beta '
grep -q -F -e "$hosts_in_readme" <<< "$example" || fail "README's example no longer says $hosts_in_readme"
grep -q -F '/shared/' <<< "$example" || fail "README's example no longer works in /shared"
version_check=$(readme_block --nonall)
grep -q -F -e "$hosts_in_readme" <<< "$version_check" || fail "README has no version check with $hosts_in_readme"
example=${example//\/shared\//$shared/}

# The options the example gives orvelle-cli, for the run on one machine to compare with.
one_line=$(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' <<< "$example" | grep -F 'orvelle-cli')
options_text=$(sed -n 's/.*orvelle-cli \(.*\) {} .*/\1/p' <<< "$one_line")
[ -n "$options_text" ] || fail "README's example gives orvelle-cli no options before {}"
options=()
eval "options=($options_text)"

export PATH=$work/bin:$PATH XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# on_hosts TEXT HOSTS [PARALLEL-OPTION...]: a block of the README on the test's hosts, through
# the test's ssh configuration.
on_hosts() {
  local text=$1 hosts=$2
  shift 2
  echo "${text//"$hosts_in_readme"/"--ssh \"ssh -F $work/ssh/ssh_config\" --sshlogin $hosts $* "}"
}

# run_example FOLDER HOSTS [PARALLEL-OPTION...]: the example in FOLDER (where its job log goes).
run_example() {
  local folder=$1
  shift
  local command
  command=$(on_hosts "$example" "$@")
  mkdir -p "$folder"
  (cd "$folder" && timeout 120 bash -c "$command" >> out.txt 2>&1)
}

# The hosts a job log names, each once.
hosts_of() {
  awk -F'\t' 'NR > 1 { print $2 }' "$1" | sort -u | tr '\n' ' '
}

# The file of each job that ended with a non-zero exit value: the last word of its command,
# which the job log writes quoted for the shell.
failed_files() {
  python3 -c '
import shlex, sys
for row in list(open(sys.argv[1], encoding="utf-8"))[1:]:
    fields = row.rstrip("\n").split("\t")
    if fields[6] != "0":
        print(shlex.split(fields[8])[-1])' "$1"
}

show() {
  cat "$1/out.txt" "$1/stamp.log" 2> /dev/null || true
}

# The packets of every stream but the stamped video, as copied, not decoded: a copy is the
# same bytes wherever it was written. The encoded pictures are compared by PSNR below.
copied_packets() {
  ffmpeg -v error -nostdin -i "$1" -map 0 -map -0:v -c copy -f framemd5 -
}

# The stamped pictures' likeness in dB: x264 under a rate cap is not bit-exact from run to
# run with threads, so two encodes of one command are alike, not identical.
picture_psnr() {
  ffmpeg -nostdin -i "$1" -i "$2" -lavfi '[0:v:0][1:v:0]psnr' -f null - 2>&1 |
    sed -n 's/.*PSNR .* average:\(inf\|[0-9.]*\).*/\1/p' | tail -n 1
}

expect_every_result() {
  local clip name psnr
  for clip in "${clips[@]}"; do
    name=$(basename "$clip")
    [ -f "$stamped/$name" ] || fail "no result for $name"
    cmp -s <(copied_packets "$stamped/$name") <(copied_packets "$work/reference/$name") ||
      fail "$name: the copied streams differ from the one-machine result"
    psnr=$(picture_psnr "$stamped/$name" "$work/reference/$name")
    [ "$psnr" = inf ] || awk -v p="${psnr:-0}" 'BEGIN { exit !(p >= 45) }' ||
      fail "$name: the pictures differ from the one-machine result (PSNR ${psnr:-none} dB)"
  done
}

expect_nothing_hidden() {
  local hidden
  hidden=$(find "$stamped" -mindepth 1 -name '.*')
  [ -z "$hidden" ] || fail "left behind in the output folder: $hidden"
}

# One machine: the results to compare with.
mkdir "$work/reference"
reference_options=()
for option in "${options[@]}"; do
  [ "$option" = "$stamped" ] && option=$work/reference
  reference_options+=("$option")
done
timeout 120 orvelle-cli "${reference_options[@]}" "${clips[@]}" > "$work/reference.txt" 2>&1 ||
  { cat "$work/reference.txt"; fail "orvelle-cli on one machine failed"; }

# 0. The versions, checked as the README says: the same on both machines.
versions=$(timeout 60 bash -c "$(on_hosts "$version_check" ":,$peer")") ||
  fail "the version check failed: $versions"
expected=$(orvelle-cli --version)
[ "$(sort <<< "$versions")" = "$(printf ':\t%s\n%s\t%s' "$expected" "$peer" "$expected")" ] ||
  fail "the version check printed: $versions"

echo "Versions: the same on both machines ($expected)"

# 1. Both machines up.
status=0
run_example "$work/up" ":,$peer" || status=$?
[ "$status" -eq 0 ] || { show "$work/up"; fail "the example ended with $status with both machines up"; }
expect_every_result
hosts=$(hosts_of "$work/up/stamp.log")
[ "$hosts" = ": $peer " ] || { show "$work/up"; fail "jobs ran on [$hosts], not on both machines"; }
expect_nothing_hidden
echo "Both machines up: every file stamped, on [$hosts], as one machine stamps it"

# 2. The other machine goes down while it stamps a file.
rm -f "$stamped"/*
run_example "$work/going" ":,$peer" &
example_pid=$!
for _ in $(seq 1500); do
  pgrep -u "$account" -x ffmpeg > /dev/null && break
  kill -0 "$example_pid" 2> /dev/null || break
  sleep 0.02
done
pgrep -u "$account" -x ffmpeg > /dev/null || { wait "$example_pid" || true; show "$work/going"; fail "the other machine never stamped"; }
stop_server || fail "the other machine would not go down"
status=0
wait "$example_pid" || status=$?
[ "$status" -eq 0 ] || { show "$work/going"; fail "the example ended with $status after a retry here"; }
expect_every_result
expect_nothing_hidden
echo "The other machine went down mid-file: the file was stamped here on a retry"

# 3. Every machine named is down.
rm -f "$stamped"/*
status=0
run_example "$work/down" "$peer" || status=$?
[ "$status" -eq ${#clips[@]} ] || { show "$work/down"; fail "parallel ended with $status, not ${#clips[@]} failed jobs"; }
for clip in "${clips[@]}"; do
  name=$(basename "$clip")
  [ ! -e "$stamped/$name" ] || fail "$name has a result with no machine up"
  grep -q -x -F "$clip" <<< "$(failed_files "$work/down/stamp.log")" ||
    { show "$work/down"; fail "the job log does not name $name as failed"; }
done
expect_nothing_hidden
echo "No machine up: parallel ended with $status and its job log names every file"

# 4. Back up: the failed files are run again.
start_server
status=0
run_example "$work/down" "$peer" --resume-failed || status=$?
[ "$status" -eq 0 ] || { show "$work/down"; fail "--resume-failed ended with $status"; }
expect_every_result
expect_nothing_hidden
echo "The machine back: --resume-failed stamped the files that had failed"
