#!/usr/bin/env bash
# A PostgreSQL 15 server of its own for one test, in a folder the test gives:
#   tools/server-postgres-test.sh start DIR    prints the port it listens on (127.0.0.1, TLS)
#   tools/server-postgres-test.sh stop DIR [MODE]    MODE fast (the default) or immediate
#   tools/server-postgres-test.sh restart DIR
#   tools/server-postgres-test.sh freeze DIR   stops its processes (SIGSTOP): it hangs, as a server
#                                              whose machine froze, its connections left open
#   tools/server-postgres-test.sh thaw DIR     lets them go on (SIGCONT)
#   tools/server-postgres-test.sh remove DIR   stops it if it runs and removes the folder
#   tools/server-postgres-test.sh template DIR makes a cluster and its keys once, not started
# With VELMORA_PG_SABLON naming a folder made by "template" (the tests' run makes one for all its
# servers), "start" copies that cluster and its keys instead of making new ones: each test still
# has a server of its own to stop, freeze or restart, without paying for initdb and the keys.
# DIR/ca.crt is the certificate authority clients check the server against (its certificate
# names 127.0.0.1 and localhost), DIR/sock the private folder of its Unix socket, where the
# superuser "postgres" may log in without a password; over TCP only TLS with scram-sha-256.
# The server refuses to run as root, so it runs as the system user postgres.
set -euo pipefail

BIN=${VELMORA_PG_BIN:-/usr/lib/postgresql/15/bin}
cmd=${1:?start, stop, restart or remove}
dir=${2:?the folder of the server}

ca_postgres() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

certificate() {
    local ssl=$dir/ssl
    mkdir -p "$ssl"
    # Elliptic-curve keys: made in milliseconds, where RSA's take a good part of a second.
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
        -subj "/CN=Velmora test CA" -keyout "$ssl/ca.key" -out "$dir/ca.crt" 2>/dev/null
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=127.0.0.1" \
        -keyout "$ssl/server.key" -out "$ssl/server.csr" 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >"$ssl/ext.cnf"
    openssl x509 -req -in "$ssl/server.csr" -CA "$dir/ca.crt" -CAkey "$ssl/ca.key" -CAcreateserial \
        -days 2 -extfile "$ssl/ext.cnf" -out "$ssl/server.crt" 2>/dev/null
    chmod 0600 "$ssl/server.key"
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

initdb() {
    ca_postgres "$BIN/initdb" -D "$dir/data" -U postgres --auth-local=trust --auth-host=reject \
        -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log"
}

template() {
    rm -rf "$dir"
    mkdir -p "$dir"
    certificate
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres: "$dir"; fi
    initdb
}

start() {
    local sablon=${VELMORA_PG_SABLON:-}
    mkdir -p "$dir/sock"
    if [ -n "$sablon" ] && [ -f "$sablon/data/PG_VERSION" ]; then
        cp -a "$sablon/ssl" "$sablon/ca.crt" "$sablon/data" "$dir/"
        if [ "$(id -u)" -eq 0 ]; then chown -R postgres: "$dir"; fi
    else
        certificate
        if [ "$(id -u)" -eq 0 ]; then chown -R postgres: "$dir"; fi
        initdb
    fi
    chmod 0700 "$dir/sock"
    local port
    port=$(free_port)
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir/sock'
ssl = on
ssl_cert_file = '$dir/ssl/server.crt'
ssl_key_file = '$dir/ssl/server.key'
password_encryption = 'scram-sha-256'
max_connections = 40
shared_buffers = 32MB
EOF
    cat >"$dir/data/pg_hba.conf" <<EOF
local all postgres trust
hostssl all all 127.0.0.1/32 scram-sha-256
EOF
    ca_postgres "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null
    echo "$port"
}

# The postmaster and every process it started.
processes() {
    local postmaster
    postmaster=$(head -n 1 "$dir/data/postmaster.pid")
    echo "$postmaster"
    pgrep -P "$postmaster" || true
}

case $cmd in
start) start ;;
freeze)
    # The postmaster first, so that it starts no process after the others were stopped.
    for p in $(processes); do kill -STOP "$p"; done
    ;;
thaw)
    for p in $(processes); do kill -CONT "$p"; done
    ;;
template) template ;;
stop) ca_postgres "$BIN/pg_ctl" -D "$dir/data" -m "${3:-fast}" -w stop >/dev/null ;;
restart) ca_postgres "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ;;
remove)
    if [ -f "$dir/data/postmaster.pid" ]; then
        for p in $(processes); do kill -CONT "$p" 2>/dev/null || true; done
        ca_postgres "$BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "unknown command: $cmd" >&2
    exit 2
    ;;
esac
