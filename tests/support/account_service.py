#!/usr/bin/env python3
"""A loopback stand-in for the account service, for tests.

    account_service.py WORKDIR

Serves the web services and member storage over HTTPS (a certificate for prod.localhost made here with openssl) and
the public files (countries, legal documents, title files) over plain HTTP, each on a free port of 127.0.0.1. It
prints one line, "https=PORT http=PORT ca=PATH", once both listen, and stops when its standard input closes.

The title secret comes from HALDEN_TITLE_SECRET. Everything it is asked is appended to WORKDIR/requests.log, one
line a request, with every ticket and password replaced by its length. WORKDIR/faults.json, read afresh for each request, bends the answers (see DEFAULT_FAULTS). Member
files are kept under WORKDIR/members/<account id>/. Public files come from WORKDIR/public/.

The protection of requests and replies is written here on its own, from the service's side of the scheme.
"""

import base64
import hashlib
import http.server
import json
import os
import re
import secrets
import socketserver
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
import zlib

DEFAULT_FAULTS = {
    "blockSize": 256,  # plain bytes per sealed reply block
    "chunked": False,  # send each sealed block as a chunk of its own
    "flip": False,  # flip one byte of a sealed reply
    "cut": 0,  # drop this many bytes from the end of a sealed reply
    "twenty": False,  # send only the first 20 bytes of a sealed reply
    "shortLast": False,  # end a sealed reply with a block too short for its digest
    "status": 0,  # answer every service call with this HTTP status instead
    "errorStatus": 0,  # answer every error reply of a service call with this HTTP status, sealed all the same
    "drop": False,  # close the connection without an answer
    "stall": 0,  # hold a posted request this many seconds, then close the connection without an answer
    "secsUntilExpiration": 3600,  # null leaves the element out
    "vorlanId": "",  # the id that the next accounts get (empty: a fresh safe one)
    "authToken": "",  # the token that the next token requests get (empty: a fresh one)
    "extraFiles": [],  # element texts added to every manifest
    "secsUntilNextWrite": 60,
    "logLevel": 2,
    "bomb": 0,  # answer every request with a gzip body that inflates to this many zero bytes
    "endless": False,  # answer every request with a body that never ends
    "trickle": 0,  # answer every request with one byte of body every this many seconds, without end
}
# How long an endless or trickling answer goes on at most, should the client never hang up.
HOSTILE_SECONDS = 120

SERVICE_PREFIX = "/zrkntr/11/gameservices/"
MEMBER_PREFIX = "/cloud/11/cloudservices/members/tv/"
SAFE_ID = re.compile(r"^[A-Za-z0-9_-]+$")
SAFE_NAME = re.compile(r"^[A-Za-z0-9_.-]+$")
HEADER_TEXT = "e=1,t=zrkntr,p=ios,v=11"
SECRET_FIELDS = ("password", "ticket")


# --- The service's side of the protection -------------------------------------------------------------------------

def rc4(key, data):
    box = list(range(256))
    j = 0
    for i in range(256):
        j = (j + box[i] + key[i % len(key)]) & 0xFF
        box[i], box[j] = box[j], box[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) & 0xFF
        j = (j + box[i]) & 0xFF
        box[i], box[j] = box[j], box[i]
        out.append(byte ^ box[(box[i] + box[j]) & 0xFF])
    return bytes(out)


class TitleKeys:
    def __init__(self, secret_text):
        raw = base64.b64decode(secret_text)
        if len(raw) != 66:
            raise ValueError("the title secret must decode to 66 bytes")
        self.title_key = raw[0:32]
        self.request_mask = rc4(self.title_key, raw[32:48])
        self.seal_mask = rc4(self.title_key, raw[48:64])

    def body_key(self, header):
        return bytes(a ^ b for a, b in zip(header, self.request_mask))

    def open_request(self, data):
        """The plain body, or None when the digest does not hold."""
        if len(data) < 36:
            return None
        header, sealed, digest = data[:16], data[16:-20], data[-20:]
        if hashlib.sha1(header + sealed + self.seal_mask).digest() != digest:
            return None
        return rc4(self.body_key(header), sealed)

    def seal_reply(self, plain, block_size):
        """Header, encrypted block size, then each block with its digest; returns the pieces."""
        header = secrets.token_bytes(16)
        stream = rc4(self.body_key(header), block_size.to_bytes(4, "big") + plain)
        pieces = [header + stream[:4]]
        body = stream[4:]
        for start in range(0, len(body), block_size):
            block = body[start:start + block_size]
            pieces.append(block + hashlib.sha1(block + self.seal_mask).digest())
        return pieces


def read_agent(value):
    try:
        raw = base64.b64decode(value[len("vos "):]) if value.startswith("vos ") else b""
    except ValueError:
        return None
    if len(raw) < 5:
        return None
    return bytes(b ^ raw[i % 4] for i, b in enumerate(raw[4:])).decode("latin-1")


# --- Forms ----------------------------------------------------------------------------------------------------------

def masked(name, value):
    return "<%d>" % len(value) if name in SECRET_FIELDS else value


def masked_path(path):
    """The address with the values of secret query fields replaced by their length."""
    parts = urllib.parse.urlsplit(path)
    if not parts.query:
        return path
    query = [(k, masked(k, v)) for k, v in urllib.parse.parse_qsl(parts.query, keep_blank_values=True)]
    return urllib.parse.urlunsplit(parts._replace(query=urllib.parse.urlencode(query, safe="<>")))


def parse_form(body):
    fields = {}
    for item in body.split(b"&"):
        if b"=" in item:
            name, value = item.split(b"=", 1)
            fields[name.decode("latin-1")] = urllib.parse.unquote_to_bytes(value).decode("latin-1")
    return fields


def parse_telemetry(body):
    """"ticket=<encoded>&data=<raw deflate bytes>": the data runs to the end and is not encoded."""
    marker = body.find(b"&data=")
    if marker < 0:
        return None, None
    return parse_form(body[:marker]), body[marker + len(b"&data="):]


def parse_multipart(content_type, body):
    """Accepts "; boundary=" and ", boundary="; returns {name: (filename, bytes)}."""
    match = re.search(r"boundary=([^;, ]+)", content_type or "")
    if not match:
        return None
    boundary = b"--" + match.group(1).encode()
    parts = {}
    for piece in body.split(boundary)[1:]:
        if piece.startswith(b"--"):
            break
        head, _, content = piece.partition(b"\r\n\r\n")
        if content.endswith(b"\r\n"):
            content = content[:-2]
        name = re.search(rb'name="([^"]*)"', head)
        filename = re.search(rb'filename="([^"]*)"', head)
        if name:
            parts[name.group(1).decode()] = (filename.group(1).decode() if filename else None, content)
    return parts


# --- The service ------------------------------------------------------------------------------------------------------

class Service:
    def __init__(self, workdir):
        self.workdir = workdir
        self.keys = TitleKeys(os.environ.get("HALDEN_TITLE_SECRET", ""))
        self.lock = threading.Lock()  # the service's own state
        self.log_lock = threading.Lock()
        self.accounts = {}  # email -> {nickname, password, id, ...}
        self.tickets = {}  # ticket -> email
        self.saves = {}  # (id, path) -> {id, version, data, hardware}
        self.next_file_id = 1
        self.telemetry = []
        self.bombs = {}  # inflated size -> gzip bytes

    def faults(self):
        faults = dict(DEFAULT_FAULTS)
        try:
            with open(os.path.join(self.workdir, "faults.json")) as f:
                faults.update(json.load(f))
        except (OSError, ValueError):
            pass
        return faults

    def bomb(self, size):
        with self.lock:
            if size not in self.bombs:
                packer = zlib.compressobj(9, zlib.DEFLATED, 31)
                zeros = bytes(1 << 20)
                parts = [packer.compress(zeros) for _ in range(size >> 20)]
                parts += [packer.compress(bytes(size & ((1 << 20) - 1))), packer.flush()]
                self.bombs[size] = b"".join(parts)
            return self.bombs[size]

    def log(self, entry):
        # Secrets stay out of the log, so that a test may search every file for them: member addresses carry the
        # ticket in their query, and forms carry it and the password.
        fields = entry.get("fields")
        if isinstance(fields, dict):
            entry = dict(entry, fields={k: masked(k, v) for k, v in fields.items()})
        if "path" in entry:
            entry = dict(entry, path=masked_path(entry["path"]))
        with self.log_lock, open(os.path.join(self.workdir, "requests.log"), "a") as f:
            f.write(json.dumps(entry, sort_keys=True) + "\n")

    def account_of(self, ticket):
        email = self.tickets.get(ticket)
        return self.accounts.get(email) if email else None

    # Each method answers (status, xml text or bytes).
    def create_account(self, f, faults):
        email, nickname = f.get("email", ""), f.get("nickname", "")
        if any(a["email"] == email for a in self.accounts.values()):
            return error("AlreadyExists", "Email")
        if any(a["nickname"] == nickname for a in self.accounts.values()):
            return error("AlreadyExists", "Nickname")
        account_id = faults["vorlanId"] or "tv" + secrets.token_hex(6)
        self.accounts[email] = {"email": email, "nickname": nickname, "password": f.get("password", ""),
                                "id": account_id, "country": f.get("countryCode", ""), "dob": f.get("dob", "")}
        return ok("")

    def create_ticket(self, f, faults):
        login = f.get("email") or f.get("nickname")
        account = next((a for a in self.accounts.values() if login in (a["email"], a["nickname"])), None)
        if account is None or account["password"] != f.get("password"):
            return error("AuthenticationFailed", "InvalidCredentials")
        ticket = secrets.token_hex(24)
        self.tickets[ticket] = account["email"]
        expiry = ("" if faults["secsUntilExpiration"] is None
                  else "<SecsUntilExpiration>%d</SecsUntilExpiration>" % faults["secsUntilExpiration"])
        return ok("<Ticket>%s</Ticket><PosixTime>%d</PosixTime>%s<Region>eu</Region>"
                  "<PlayerAccountId>%s</PlayerAccountId><VorlanId>%s</VorlanId><Age>30</Age>"
                  "<CountryCode>%s</CountryCode><Email>%s</Email><Nickname>%s</Nickname><Privileges></Privileges>"
                  % (ticket, int(time.time()), expiry, account["id"], account["id"], account["country"],
                     account["email"], account["nickname"]))

    def reset_password(self, f, faults):
        if f.get("email") not in self.accounts:
            return error("DoesNotExist", "Email")
        return ok("")

    def auth_token(self, f, faults):
        if self.account_of(f.get("ticket")) is None:
            return error("AuthenticationFailed", "Ticket")
        return ok("<Result>%s</Result>" % (faults["authToken"] or secrets.token_hex(8)))

    def validate_age(self, f, faults):
        # year/month/day; thirteen or older may join.
        match = re.match(r"^(\d{4})\D(\d{1,2})\D(\d{1,2})$", f.get("dob", ""))
        if not match:
            return error("InvalidArgument", "dob")
        year, month, day = (int(g) for g in match.groups())
        now = time.gmtime()
        age = now.tm_year - year - ((now.tm_mon, now.tm_mday) < (month, day))
        return ok("") if age >= 13 else error("OutOfRange", "Age")

    def manifest(self, f, faults):
        account = self.account_of(f.get("ticket"))
        if account is None:
            return error("AuthenticationFailed", "Ticket")
        files = "".join('<File Path="%s" Id="%d" Size="%d" Version="%d" MD5Hash="%s" UserLastModified="%s" '
                        'ServerLastModifiedUtc="%s" LastHardwareId="%s" LastIP="127.0.0.1"/>'
                        % (path, s["id"], len(s["data"]), s["version"], hashlib.md5(s["data"]).hexdigest(),
                           s["modified"], s["modified"], s["hardware"])
                        for (owner, path), s in sorted(self.saves.items()) if owner == account["id"])
        return ok("<Files>%s%s</Files>" % (files, "".join(faults["extraFiles"])))

    def get_file(self, f, faults):
        account = self.account_of(f.get("ticket"))
        if account is None:
            return error("AuthenticationFailed", "Ticket")
        for (owner, _), s in self.saves.items():
            if owner == account["id"] and str(s["id"]) == f.get("fileId"):
                return 200, s["data"]
        return 404, error("DoesNotExist", "File")[1]

    def post_file(self, parts, faults):
        text = {k: v[1].decode("latin-1") for k, v in parts.items() if v[0] is None}
        account = self.account_of(text.get("ticket"))
        upload = parts.get("file1")
        if account is None:
            return error("AuthenticationFailed", "Ticket")
        if upload is None or not SAFE_NAME.match(upload[0] or ""):
            return error("InvalidArgument", "File")
        key = (account["id"], upload[0])
        current = self.saves.get(key)
        expected = current["version"] + 1 if current else 0
        if text.get("expectedVersion") != str(expected):
            return error("Conflict", "Version")
        file_id = current["id"] if current else self.next_file_id
        self.next_file_id += 0 if current else 1
        self.saves[key] = {"id": file_id, "version": expected, "data": upload[1],
                           "hardware": text.get("hardwareId", ""), "modified": text.get("lastModified", "")}
        return ok("")

    def submit_telemetry(self, body, faults):
        fields, data = parse_telemetry(body)
        if fields is None or self.account_of(fields.get("ticket")) is None:
            return error("AuthenticationFailed", "Ticket")
        try:
            batch = zlib.decompress(data, -15).decode("utf-8")
        except (zlib.error, UnicodeDecodeError):
            return error("InvalidArgument", "data")
        self.telemetry.append(batch)
        with open(os.path.join(self.workdir, "telemetry.log"), "a") as out:
            out.write(batch + "\n")
        return ok("<SecsUntilNextWrite>%d</SecsUntilNextWrite><LogLevel>%d</LogLevel>"
                  % (faults["secsUntilNextWrite"], faults["logLevel"]))


def ok(inner):
    return 200, "<Reply><Status>1</Status>%s</Reply>" % inner


def error(code, detail):
    return 200, '<Reply><Status>0</Status><Error Code="%s" CodeEx="%s"/></Reply>' % (code, detail)


FORM_METHODS = {
    "tavira.asmx/CreateAccountTv": Service.create_account,
    "auth.asmx/CreateTicketTv3": Service.create_ticket,
    "tavira.asmx/RequestResetPassword": Service.reset_password,
    "tavira.asmx/GetTvAuthToken": Service.auth_token,
    "tavira.asmx/ValidateAge": Service.validate_age,
    "cloudsave.asmx/GetCloudSaveManifest": Service.manifest,
    "cloudsave.asmx/GetFile": Service.get_file,
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    service = None
    secure = True

    def log_message(self, *args):
        pass

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def answer(self, status, body, extra=None, pieces=None, chunked=False):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", "text/xml")
        for name, value in (extra or {}).items():
            self.send_header(name, value)
        if chunked and pieces:
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for piece in pieces:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.flush()
                time.sleep(0.02)
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(data)
        self.wfile.flush()

    def hostile(self, faults):
        """Answers as a hostile server would when the faults ask for it, and says whether it did."""
        if not (faults["bomb"] or faults["endless"] or faults["trickle"]):
            return False
        self.close_connection = True
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        try:
            if faults["bomb"]:
                data = self.service.bomb(faults["bomb"])
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)
                return True
            # Without a length, the body runs until the connection closes.
            self.send_header("Connection", "close")
            self.end_headers()
            piece, pause = (b"<" * 65536, 0) if faults["endless"] else (b"<", faults["trickle"])
            end = time.monotonic() + HOSTILE_SECONDS
            while time.monotonic() < end:
                self.wfile.write(piece)
                self.wfile.flush()
                time.sleep(pause)
        except OSError:
            pass  # the client hung up, as it should
        return True

    def answer_sealed(self, status, body, faults):
        data = body.encode("utf-8") if isinstance(body, str) else body
        if faults["errorStatus"] and status == 200 and b"<Status>0</Status>" in data:
            status = faults["errorStatus"]
        elif status < 200 or status > 299:
            return self.answer(status, data)
        pieces = self.service.keys.seal_reply(data, faults["blockSize"])
        sealed = bytearray(b"".join(pieces))
        if faults["flip"]:
            sealed[min(len(sealed) - 1, 24)] ^= 0x01
        if faults["cut"]:
            del sealed[len(sealed) - faults["cut"]:]
        if faults["twenty"]:
            del sealed[20:]
        if faults["shortLast"]:
            sealed += secrets.token_bytes(10)
        untouched = not (faults["flip"] or faults["cut"] or faults["twenty"] or faults["shortLast"])
        self.answer(status, bytes(sealed), pieces=pieces if untouched else None, chunked=faults["chunked"])

    def do_POST(self):
        body = self.read_body()
        faults = self.service.faults()
        entry = {"method": "POST", "path": self.path, "secure": self.secure, "accept": self.headers.get("Accept"),
                 "contentTypes": self.headers.get_all("Content-Type") or []}
        if faults["drop"]:
            self.service.log(entry)
            self.close_connection = True
            return
        if self.hostile(faults):
            self.service.log(dict(entry, hostile=True))
            return
        if faults["stall"]:
            self.service.log(dict(entry, stalled=True))
            time.sleep(faults["stall"])
            self.close_connection = True
            return
        if self.path.startswith(SERVICE_PREFIX):
            return self.post_service(body, faults, entry)
        if self.path.startswith(MEMBER_PREFIX):
            return self.post_member(body, entry)
        self.service.log(entry)
        self.answer(404, error("DoesNotExist", "Method")[1])

    def post_service(self, body, faults, entry):
        method = urllib.parse.urlsplit(self.path).path[len(SERVICE_PREFIX):]
        entry["agent"] = read_agent(self.headers.get("user-agent", ""))
        plain = self.service.keys.open_request(body) if body else b""
        entry["opened"] = plain is not None
        if plain is None or entry["agent"] != HEADER_TEXT:
            self.service.log(entry)
            return self.answer(400, error("InvalidArgument", "Protection")[1])
        with self.service.lock:
            if faults["status"]:
                status, reply = faults["status"], "<html>busy</html>"
            elif method == "cloudsave.asmx/PostFile":
                parts = parse_multipart(self.headers.get("Content-Type", ""), plain)
                entry["fields"] = {k: (v[1].decode("latin-1") if v[0] is None else "file:%s:%d" % (v[0], len(v[1])))
                                   for k, v in (parts or {}).items()}
                status, reply = self.service.post_file(parts or {}, faults)
            elif method == "telemetry.asmx/SubmitCompressed":
                status, reply = self.service.submit_telemetry(plain, faults)
            elif method in FORM_METHODS:
                entry["fields"] = parse_form(plain)
                status, reply = FORM_METHODS[method](self.service, entry["fields"], faults)
            else:
                status, reply = 404, error("DoesNotExist", "Method")[1]
        self.service.log(entry)
        self.answer_sealed(status, reply, faults)

    def member_target(self):
        parts = urllib.parse.urlsplit(self.path)
        ticket = urllib.parse.parse_qs(parts.query).get("ticket", [""])[0]
        account = self.service.account_of(ticket)
        rest = parts.path[len(MEMBER_PREFIX):]
        owner, _, path = rest.partition("/")
        if account is None or owner != account["id"] or not SAFE_ID.match(owner):
            return None, None
        return owner, path

    def member_file(self, owner, path):
        pieces = [p for p in path.split("/") if p]
        if not pieces or not all(SAFE_NAME.match(p) and p not in (".", "..") for p in pieces):
            return None
        return os.path.join(self.service.workdir, "members", owner, *pieces)

    def post_member(self, body, entry):
        owner, path = self.member_target()
        self.service.log(entry)
        if owner is None:
            return self.answer(403, error("AuthenticationFailed", "Ticket")[1])
        parts = parse_multipart(self.headers.get("Content-Type", ""), body) or {}
        upload = parts.get("fileToUpload")
        publish = path.startswith("publish/") or "/publish/" in path
        directory = path.split("publish/")[0] if publish else path
        target = self.member_file(owner, directory + (upload[0] if upload else ""))
        if upload is None or target is None:
            return self.answer(400, error("InvalidArgument", "File")[1])
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target + ".part", "wb") as out:
            out.write(upload[1])
        os.replace(target + ".part", target)
        extra = {"Location": "https://prod.localhost/published/%s/%s" % (owner, upload[0])} if publish else None
        self.answer(200, ok("")[1], extra)

    def do_GET(self):
        self.get_or_head()

    def do_HEAD(self):
        self.get_or_head()

    def get_or_head(self):
        entry = {"method": self.command, "path": self.path, "secure": self.secure}
        self.service.log(entry)
        faults = self.service.faults()
        if faults["drop"]:
            self.close_connection = True
            return
        if self.hostile(faults):
            return
        if self.secure and self.path.startswith(MEMBER_PREFIX):
            owner, path = self.member_target()
            target = self.member_file(owner, path) if owner else None
            if target is None:
                return self.answer(403, error("AuthenticationFailed", "Ticket")[1])
            if not os.path.isfile(target):
                return self.answer(404, error("DoesNotExist", "File")[1])
            with open(target, "rb") as f:
                return self.answer(200, f.read(), {"Last-Modified": "Mon, 28 Dec 2026 10:00:00 GMT"})
        if not self.secure:
            return self.get_public()
        self.answer(404, error("DoesNotExist", "File")[1])

    def get_public(self):
        path = urllib.parse.urlsplit(self.path).path.lstrip("/")
        pieces = path.split("/")
        if not all(SAFE_NAME.match(p) and p not in (".", "..") for p in pieces):
            return self.answer(404, "")
        target = os.path.join(self.service.workdir, "public", *pieces)
        if not os.path.isfile(target):
            return self.answer(404, error("DoesNotExist", "File")[1])
        with open(target, "rb") as f:
            self.answer(200, f.read())


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def make_certificate(workdir):
    key, cert = os.path.join(workdir, "server.key"), os.path.join(workdir, "server.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=prod.localhost", "-addext", "subjectAltName=DNS:prod.localhost,DNS:localhost,IP:127.0.0.1",
                    "-keyout", key, "-out", cert], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, cert


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def main():
    workdir = sys.argv[1]
    os.makedirs(workdir, exist_ok=True)
    service = Service(workdir)
    key, cert = make_certificate(workdir)

    secure_handler = type("SecureHandler", (Handler,), {"service": service, "secure": True})
    plain_handler = type("PlainHandler", (Handler,), {"service": service, "secure": False})
    secure = Server(("127.0.0.1", 0), secure_handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    plain = Server(("127.0.0.1", 0), plain_handler)
    serve(secure)
    serve(plain)
    print("https=%d http=%d ca=%s" % (secure.server_address[1], plain.server_address[1], cert), flush=True)
    sys.stdin.read()
    secure.shutdown()
    plain.shutdown()


if __name__ == "__main__":
    main()
