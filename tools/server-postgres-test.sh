#!/usr/bin/env bash
# A PostgreSQL 15 server of its own for one test, in a folder the test gives:
#   tools/server-postgres-test.sh start DIR    prints the port it listens on (127.0.0.1, TLS)
#   tools/server-postgres-test.sh stop DIR [MODE]    MODE fast (the default) or immediate
#   tools/server-postgres-test.sh restart DIR
#   tools/server-postgres-test.sh remove DIR   stops it if it runs and removes the folder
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
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Velmora test CA" \
        -keyout "$ssl/ca.key" -out "$dir/ca.crt" 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
        -keyout "$ssl/server.key" -out "$ssl/server.csr" 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >"$ssl/ext.cnf"
    openssl x509 -req -in "$ssl/server.csr" -CA "$dir/ca.crt" -CAkey "$ssl/ca.key" -CAcreateserial \
        -days 2 -extfile "$ssl/ext.cnf" -out "$ssl/server.crt" 2>/dev/null
    chmod 0600 "$ssl/server.key"
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start() {
    mkdir -p "$dir/sock"
    certificate
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres: "$dir"; fi
    chmod 0700 "$dir/sock"
    ca_postgres "$BIN/initdb" -D "$dir/data" -U postgres --auth-local=trust --auth-host=reject \
        -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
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

case $cmd in
start) start ;;
stop) ca_postgres "$BIN/pg_ctl" -D "$dir/data" -m "${3:-fast}" -w stop >/dev/null ;;
restart) ca_postgres "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ;;
remove)
    if [ -f "$dir/data/postmaster.pid" ]; then
        ca_postgres "$BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "unknown command: $cmd" >&2
    exit 2
    ;;
esac
