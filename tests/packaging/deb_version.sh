#!/usr/bin/env bash
# The Debian package's version, made from `git describe --tags --always --dirty`: what each form
# of it becomes, which it refuses, and that the versions sort as the history they come from.
set -uo pipefail
# shellcheck source=../../packaging/deb/build-deb
source "$1" # packaging/deb/build-deb, sourced: the version rule only

status=0
complain() {
  echo "FAIL: $*" >&2
  status=1
}

# describe output | the Debian version ("refused" when there is none)
cases='
v1.2                      | 1.2
1.2                       | 1.2
V2                        | 2
v1.2-3-gabc1234           | 1.2+git3.abc1234
v1.2-dirty                | 1.2+dirty
v1.2-3-gabc1234-dirty     | 1.2+git3.abc1234+dirty
abc1234                   | 0~gitabc1234
abc1234-dirty             | 0~gitabc1234+dirty
1.2-rc1                   | 1.2~rc1
v1.2-rc1-4-gdeadbee       | 1.2~rc1+git4.deadbee
1.2.3-10-g0123456789ab    | 1.2.3+git10.0123456789ab
                          | refused
beta                      | refused
release/1.2               | refused
1.2_3                     | refused
v1.2 bis                  | refused
'
while IFS='|' read -r describe want; do
  describe=$(echo "$describe" | sed 's/^ *//; s/ *$//')
  want=$(echo "$want" | sed 's/^ *//; s/ *$//')
  [ -n "$want" ] || continue
  if got=$(debian_version "$describe" 2>/dev/null); then
    [ "$got" = "$want" ] || complain "'$describe' gave '$got', want '$want'"
    dpkg --validate-version -- "$got" || complain "'$describe' gave '$got', which dpkg refuses"
  else
    [ "$want" = refused ] || complain "'$describe' was refused, want '$want'"
    message=$(debian_version "$describe" 2>&1 >/dev/null)
    [[ $message == *"'$describe'"* ]] || complain "the refusal of '$describe' does not name it: $message"
  fi
done <<<"$cases"

# A later state of the history is a later version, so apt upgrades along it: untagged work,
# a release candidate and commits after it, the release, its working tree with changes, commits
# after it (ten after nine), the next release.
history=(abc1234 v1.2-rc1 v1.2-rc1-4-gdeadbee v1.2 v1.2-dirty v1.2-9-gabc1234
  v1.2-9-gabc1234-dirty v1.2-10-g0000000 v1.3)
previous=
for describe in "${history[@]}"; do
  if ! version=$(debian_version "$describe" 2>/dev/null); then
    complain "'$describe' was refused"
    continue
  fi
  if [ -n "$previous" ] && ! dpkg --compare-versions "$previous" lt "$version"; then
    complain "$previous does not sort before $version"
  fi
  previous=$version
done

# Run as a program it prints the same.
script=$1
[ "$("$script" --debian-version v1.2-3-gabc1234-dirty)" = 1.2+git3.abc1234+dirty ] ||
  complain "build-deb --debian-version prints another version"
"$script" --debian-version beta >/dev/null 2>&1 && complain "build-deb --debian-version beta succeeded"

[ "$status" -eq 0 ] && echo PASS
exit "$status"
