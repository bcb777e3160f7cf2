"""Fixture makers of the update tests: the maker's test key (openssl), its
CryptoAPI public-key blob, stand-in archives (the fake archive program with
a payload) and their detached signatures."""
import os
import struct
import subprocess


def make_key(folder):
    """A 2048-bit RSA test key; returns (private key path, public-key blob path)."""
    key = os.path.join(folder, "maker_test_key.pem")
    subprocess.run(["openssl", "genrsa", "-out", key, "2048"], check=True, capture_output=True, timeout=60)
    out = subprocess.run(["openssl", "rsa", "-in", key, "-noout", "-modulus"], check=True,
                         capture_output=True, text=True, timeout=60).stdout
    modulus = bytes.fromhex(out.strip().split("=", 1)[1])
    bits = len(modulus) * 8
    # PUBLICKEYBLOB, version 2, CALG_RSA_SIGN; RSAPUBKEY "RSA1"; the modulus little-endian.
    blob = struct.pack("<BBHI", 6, 2, 0, 0x2400) + b"RSA1" + struct.pack("<II", bits, 65537) + modulus[::-1]
    blob_path = os.path.join(folder, "OSTRIK.KEY")
    with open(blob_path, "wb") as f:
        f.write(blob)
    return key, blob_path


def pack_archive(stub_exe, files, out_path):
    """files: list of (name, bytes). Appends the payload to the stub program."""
    with open(stub_exe, "rb") as f:
        data = f.read()
    payload = b""
    for name, body in files:
        n = name.encode()
        payload += struct.pack("<I", len(n)) + n + struct.pack("<I", len(body)) + body
    payload += struct.pack("<I", 0)
    with open(out_path, "wb") as f:
        f.write(data + payload + struct.pack("<I", len(data)) + b"OSTRIKPK")


def sign(key, path, sig_path=None):
    sig_path = sig_path or path + ".SIG"
    subprocess.run(["openssl", "dgst", "-sha256", "-sign", key, "-out", sig_path, path], check=True,
                   capture_output=True, timeout=60)
    return sig_path


def patch_list(files, version):
    """An "Ostrik.inf": files is a list of "NAME DESTINATION" lines."""
    lines = ["[Files]"] + ["File%d=%s" % (i + 1, f) for i, f in enumerate(files)]
    lines += ["", "[Info]", "PatchVersion=%s" % version, ""]
    return "\r\n".join(lines).encode()
