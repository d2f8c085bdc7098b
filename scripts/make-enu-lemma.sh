#!/usr/bin/env bash
# Generates data/dialog/lemmatizer/enu/lemma from WordNet's exception lists (Debian package
# wordnet-base: irregular noun, verb, adjective and adverb forms), so that "went" gives "go".
# The lemma file is pairs of lines, a word form and then its lemma. A form listed in several
# lists takes its verb lemma first, then noun, adjective, adverb; a form with several lemmas takes
# the first. Multi-word forms (joined by "_") are left out: the normaliser cuts text at blanks.
# Run by hand when the lists change; the generated file is committed.
set -euo pipefail
lists=${WORDNET_DIR:-/usr/share/wordnet}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/data/dialog/lemmatizer/enu/lemma"
for kind in verb noun adj adv; do
  [ -r "$lists/$kind.exc" ] || { echo "missing $lists/$kind.exc (apt-get install wordnet-base)" >&2; exit 1; }
done
mkdir -p "$(dirname "$out")"
for kind in verb noun adj adv; do cat "$lists/$kind.exc"; done |
  awk 'NF >= 2 && $1 !~ /_/ && $2 !~ /_/ && $1 != $2 && !seen[$1]++ { print $1 "\t" $2 }' |
  LC_ALL=C sort |
  awk -F '\t' '{ print $1; print $2 }' > "$out"
echo "wrote $(( $(wc -l < "$out") / 2 )) forms to $out"
