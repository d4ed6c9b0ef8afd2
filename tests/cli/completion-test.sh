#!/usr/bin/env bash
# The bash completion of ftpdconf, run against the built program: every command and
# subcommand completes, their options complete, and file options complete file names.
set -uo pipefail
completion=$(realpath "$1")
ftpdconf=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p srv/pub && touch main.ftpd
# Two users in one group, one with a blank in the name, and another file with other names.
printf '%s\r\n' 'alice:1:pw:staff:1:0:0:0:0:0:0:0:0:' 'big bob:1:pw:staff:1:0:0:0:0:0:0:0:0:' \
    'carol:1:pw:guests:1:0:0:0:0:0:0:0:0:' >team.user
mkdir other && printf '%s\r\n' 'zoe:1:pw:crew:1:0:0:0:0:0:0:0:0:' >other/people.user
mkdir bin && ln -s "$ftpdconf" bin/ftpdconf
PATH=$work/bin:$PATH
# shellcheck source=/dev/null
source "$completion"

failures=0
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _ftpdconf
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {  # expect WORDS... :: EXPECTED...
    local -a words=() wanted=()
    while [[ $1 != "::" ]]; do words+=("$1"); shift; done
    shift
    wanted=("$@")
    local got
    got=$(complete_words "${words[@]}")
    local want
    want=$(printf '%s\n' "${wanted[@]}" | sort)
    if [[ $got != "$want" ]]; then
        echo "FAIL: [${words[*]}]: got [$(echo $got)], want [$(echo $want)]"
        failures=$((failures + 1))
    fi
}
contains() {  # contains WORDS... :: ITEM...: each item is among the completions
    local -a words=()
    while [[ $1 != "::" ]]; do words+=("$1"); shift; done
    shift
    local got
    got=$(complete_words "${words[@]}")
    for item in "$@"; do
        if ! grep -qxF -- "$item" <<<"$got"; then
            echo "FAIL: [${words[*]}]: $item is not offered (got: $(echo $got))"
            failures=$((failures + 1))
        fi
    done
}

expect ftpdconf "" :: design check user allow vfs apply export-state
expect ftpdconf us :: user
expect ftpdconf ex :: export-state
expect ftpdconf export-state ma :: main.ftpd
expect ftpdconf apply sr :: srv
expect ftpdconf user re :: rename
contains ftpdconf user "" :: add update delete rename where show list export import
contains ftpdconf design --fr :: --from
contains ftpdconf design --no-a :: --no-auto-choose-ip --no-allow-anonymous
contains ftpdconf user delete zoe --w :: --with-addresses
contains ftpdconf user import x.csv --d :: --dry-run
expect ftpdconf user export -o :: -o
expect ftpdconf user rename zoe zed --users-file te :: team.user
expect ftpdconf design --root-directory sr :: srv
expect ftpdconf design --listen-port "" ::

# The choices an option's help lists.
expect ftpdconf user add dan --level "" :: root super normal guest none
expect ftpdconf user update alice --language "" :: default eng cht jpn none
expect ftpdconf design --ip-check-mode "" :: none before-login after-login
expect ftpdconf design --ip-check-mode a :: after-login

# User and group names, from the one *.user file here or the file the words name.
expect ftpdconf user show "" :: alice "big bob" carol
expect ftpdconf user show b :: "big bob"
expect ftpdconf user show --users-file other/people.user "" :: zoe
expect ftpdconf user show --users-file=other/people.user "" :: zoe
expect ftpdconf user where "" :: alice "big bob" carol guests staff
expect ftpdconf user rename "" :: alice "big bob" carol
expect ftpdconf user rename alice "" ::
expect ftpdconf user add "" ::
expect ftpdconf user delete -- "" :: alice "big bob" carol
expect ftpdconf allow add "" :: alice "big bob" carol
expect ftpdconf allow add alice "" ::
expect ftpdconf vfs access --users-file other/people.user "" :: zoe
expect ftpdconf vfs add srv/pub /pub --owner "" :: alice "big bob" carol
expect ftpdconf vfs add srv/pub /pub --group "" :: guests staff
expect ftpdconf user update alice --group s :: staff
expect ftpdconf design --server-name "" ::
expect ftpdconf vfs add sr :: srv
# With two *.user files and none named, no file is guessed.
cp team.user second.user
expect ftpdconf user show "" ::
rm second.user

# Every option of every command and subcommand the program lists completes.
for command in $(LC_ALL=C ftpdconf --help | sed -n '/^Subcommands:/,/^$/{/^  [a-z]/{s/^  \([a-z-]*\).*/\1/;p}}'); do
    subcommands=$(LC_ALL=C ftpdconf "$command" --help |
                  sed -n '/^Subcommands:/,/^$/{/^  [a-z]/{s/^  \([a-z-]*\).*/\1/;p}}')
    for sub in "" $subcommands; do
        words=(ftpdconf "$command")
        [[ -n $sub ]] && words+=("$sub")
        options=$(LC_ALL=C ftpdconf "${words[@]}" --help | sed -n 's/^  \(--[^ ,]*\).*/\1/p')
        for option in $options; do contains "${words[@]}" -- "::" "$option"; done
    done
done

if ((failures > 0)); then
    echo "$failures completion checks failed"
    exit 1
fi
echo "every completion check passed"
