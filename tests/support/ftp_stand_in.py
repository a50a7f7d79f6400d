"""A backup server for the tests: one account, a folder tree, passive ports on
127.0.0.1; with --tls the control and data connections must use AUTH TLS.
Prints the port it listens on, then serves until killed."""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--user", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--tls-cert")
parser.add_argument("--tls-key")
parser.add_argument("--cut", help="downloads of files with this name are aborted")
args = parser.parse_args()

logging.basicConfig(level=logging.ERROR)
base = TLS_FTPHandler if args.tls_cert else FTPHandler


class Handler(base):
    def ftp_RETR(self, file):
        if args.cut and os.path.basename(file) == args.cut:
            self.respond("426 Connection closed; transfer aborted.")
            return
        return super().ftp_RETR(file)


authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
Handler.authorizer = authorizer
Handler.masquerade_address = None
Handler.permit_foreign_addresses = False
if args.tls_cert:
    Handler.certfile = args.tls_cert
    Handler.keyfile = args.tls_key
    Handler.tls_control_required = True
    Handler.tls_data_required = True

server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
sys.stdout.flush()
server.serve_forever()
