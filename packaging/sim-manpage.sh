#!/bin/sh
# Writes the manual page of vestrin-sim: the hand-written frame (TEMPLATE)
# with its option list taken from the program's own --help, so the page
# cannot drift from the options the program has.
#   sim-manpage.sh VESTRIN_SIM TEMPLATE OUTPUT
set -eu
sim=$1 template=$2 out=$3
usage=$("$sim" --help)
printf '%s\n' "$usage" | awk -v template="$template" '
  # roff: a backslash is written \e, a minus sign \-; a line must not start
  # with a control character.
  function roff(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); return s }
  function text(s) { s = roff(s); if (s ~ /^[.\047]/) s = "\\&" s; return s }
  function flush() { if (left != "") { emit(left, help); left = ""; help = "" } }
  function emit(l, h,   name, arg, mark) {
    mark = ""
    if (l ~ / \*$/) { mark = " (also in the control file)"; sub(/ \*$/, "", l) }
    if (l ~ /^-h, --help$/) { opts = opts ".TP\n\\fB" roff(l) "\\fR\n" text(h) mark "\n"; return }
    name = l; arg = ""
    if (index(l, " ") > 0) { name = substr(l, 1, index(l, " ") - 1); arg = substr(l, index(l, " ") + 1) }
    opts = opts ".TP\n\\fB" roff(name) "\\fR" (arg != "" ? " \\fI" roff(arg) "\\fR" : "") "\n" text(h) mark "\n"
  }
  /^Models:/ { flush(); sub(/^Models: */, ""); opts = opts ".SS Models\n" text($0) "\n"; next }
  /^[A-Z][^:]*:$/ && started { flush(); sub(/:$/, ""); opts = opts ".SS " text($0) "\n"; next }
  /^ {30,}[^ ]/ { sub(/^ +/, ""); help = (help == "" ? $0 : help " " $0); next }
  /^  -/ {
    started = 1; flush(); line = substr($0, 3)
    if (match(line, /  +/)) { left = substr(line, 1, RSTART - 1); help = substr(line, RSTART + RLENGTH) }
    else { left = line; help = "" }
    next
  }
  END {
    flush()
    while ((getline t < template) > 0) { if (t == "@OPTIONS@") printf "%s", opts; else print t }
  }
' > "$out.tmp"
mv "$out.tmp" "$out"
