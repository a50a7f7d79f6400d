#!/usr/bin/env python3
"""Downloads one file many times with Python's ftplib, as other programs on the
network would, and checks every copy against the expected file.

--order usual: ftplib's own retrbinary (data connection, then RETR).
--order command-first: PASV, RETR and the 150 reply before the data connection.
Prints "ok N" after N good downloads; exits 1 on the first bad one.
"""
import argparse
import ftplib
import socket
import sys


def command_first(ftp, name):
    host, port = ftplib.parse227(ftp.sendcmd("PASV"))
    ftp.putcmd("RETR " + name)
    reply = ftp.getresp()
    if not reply.startswith("150"):
        raise ftplib.error_reply(reply)
    with socket.create_connection((host, port), timeout=10) as data:
        chunks = []
        while True:
            chunk = data.recv(65536)
            if not chunk:
                break
            chunks.append(chunk)
    ftp.voidresp()
    return b"".join(chunks)


def usual(ftp, name):
    chunks = []
    ftp.retrbinary("RETR " + name, chunks.append)
    return b"".join(chunks)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--name", required=True)
    p.add_argument("--expect", required=True, help="local file the downloads must equal")
    p.add_argument("--times", type=int, default=1)
    p.add_argument("--order", choices=["usual", "command-first"], default="usual")
    a = p.parse_args()
    with open(a.expect, "rb") as f:
        expected = f.read()
    get = usual if a.order == "usual" else command_first
    for n in range(a.times):
        with ftplib.FTP() as ftp:
            ftp.connect("127.0.0.1", a.port, timeout=10)
            ftp.login(a.user, a.password)
            ftp.voidcmd("TYPE I")
            body = get(ftp, a.name)
        if body != expected:
            print("download %d differs: %d bytes" % (n + 1, len(body)))
            return 1
    print("ok %d" % a.times)
    return 0


if __name__ == "__main__":
    sys.exit(main())
