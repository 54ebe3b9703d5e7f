"""A release feed for the update-check test: HTTPS on 127.0.0.1 with the given certificate.
Prints the port, then answers GETs: /newer, /same and /broken give canned bodies, the first
two around the screen saver's version (ORBELLE_VERSION). Ends by itself after a minute, or
when its parent ends it."""
import http.server
import os
import ssl
import sys
import threading

MAJOR, MINOR, _ = (int(part) for part in os.environ["ORBELLE_VERSION"].split("."))
SAME = os.environ["ORBELLE_VERSION"]
NEWER = "%d.%d.0" % (MAJOR, MINOR + 1)
BODIES = {
    # The newer release's address with escaped slashes, as JSON may write it.
    "/newer": ('{"html_url":"https:\\/\\/localhost\\/o\\/r\\/releases\\/tag\\/v%s","tag_name":"v%s"}'
               % (NEWER, NEWER)).encode(),
    "/same": ('{"html_url":"https://localhost/o/r/releases/tag/v%s","tag_name":"v%s"}' % (SAME, SAME)).encode(),
    "/broken": b'<html>Service Unavailable</html>',
}


class Feed(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = BODIES.get(self.path, b"{}")
        self.send_response(200 if self.path in BODIES else 404)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        sys.stderr.write("%s %s\n" % (self.headers.get("User-Agent"), self.path))


def main():
    certificate, key = sys.argv[1], sys.argv[2]
    server = http.server.HTTPServer(("127.0.0.1", 0), Feed)
    server.timeout = 5
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Timer(60, server.shutdown).start()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
