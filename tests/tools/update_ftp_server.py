#!/usr/bin/python3
"""The update server of the tests: pyftpdlib on 127.0.0.1 only, a free port
chosen by the system. Usage: update_ftp_server.py ROOT USER PASSWORD PORT_FILE
[BYTES_PER_SECOND]. Writes the port into PORT_FILE once it listens."""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password, port_file = sys.argv[1:5]
    rate = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    auth = DummyAuthorizer()
    auth.add_user(user, password, root, perm="elr")
    handler = FTPHandler
    handler.authorizer = auth
    handler.banner = "update fixture"
    if rate:
        dtp = ThrottledDTPHandler
        dtp.write_limit = rate
        handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(port))
    os.replace(tmp, port_file)
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    main()
