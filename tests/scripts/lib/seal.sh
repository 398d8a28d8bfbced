# Shared by the score scripts: seals a score as the game does, with an independent DES (the
# openssl command), and submits it with curl.
# submit_sealed HOST KEY WORK_DIR NAME TIME STONES   prints the service's answer
submit_sealed() {
  local host=$1 key=$2 work=$3 plain="&name=$4&time=$5&stone=$6"
  { printf "\\x$(printf %02x $((${#plain} >> 8)))\\x$(printf %02x $((${#plain} & 255)))"
    printf '%s' "$plain"; } >"$work/plain"
  local data
  data=$(openssl enc -des-ecb -K "$(printf '%s' "$key" | od -An -tx1 | tr -d ' \n')" \
    -provider legacy -provider default -base64 -A -in "$work/plain" | sed 's/=/%3D/g')
  curl -s --data-urlencode "v=1.4" --data-urlencode "data=$data" "$host/corvane/saveScore.php"
}

# start_service WORK_DIR NAME ARGS...   starts corvane-scores on a free port, sets $port
start_service() {
  local work=$1 name=$2; shift 2
  "$service" --listen 127.0.0.1:0 "$@" >"$work/$name.out" 2>"$work/$name.err" &
  echo $! >"$work/$name.pid"
  for _ in $(seq 100); do grep -q '^listening on' "$work/$name.out" && break; sleep 0.05; done
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/$name.out")
  [ -n "$port" ] || { echo "the service $name did not start"; cat "$work/$name.err"; return 1; }
}
