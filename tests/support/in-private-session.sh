#!/usr/bin/env bash
# Runs a command in a session of its own: a private directory under ${TMPDIR:-/tmp} as its
# XDG_RUNTIME_DIR, removed with everything in it when the command ends. Exits as the command.
#   in-private-session.sh PROGRAM ARGS...
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/session-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
XDG_RUNTIME_DIR=$dir "$@"
