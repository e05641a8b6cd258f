#!/bin/sh
# spelling.sh TEXTS_DIR OWN_WORDS: every language's texts through hunspell
# and its dictionary; a word neither knows nor the game's own list fails.
set -eu
texts=$1
own=$2
status=0
for pair in en:en_US de:de_DE es:es_ES fr:fr_FR it:it_IT pt:pt_BR; do
  lang=${pair%%:*}
  allowed=$(sed -n "s/^[*] //p; s/^$lang //p" "$own" | tr ' ' '\n' | sort -u)
  unknown=$(sed -n 's/^[0-9]* "\(.*\)"$/\1/p' "$texts/$lang.kstr" | hunspell -d "${pair#*:}" -i utf-8 -l | sort -u)
  for word in $unknown; do
    if ! printf '%s\n' "$allowed" | grep -qx -- "$word"; then
      echo "$lang: \"$word\" is misspelt" >&2
      status=1
    fi
  done
done
exit $status
