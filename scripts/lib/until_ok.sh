# The one wait of the shell scripts, sourced: until_ok SECONDS CMD... runs CMD every
# $poll_s seconds (0.05) until it succeeds; false on timeout.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
until_ok() {
  local end=$(( $(now_ms) + $1 * 1000 )); shift
  until "$@"; do
    [ "$(now_ms)" -gt "$end" ] && return 1
    sleep "${poll_s:-0.05}"
  done
}
