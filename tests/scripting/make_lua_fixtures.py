#!/usr/bin/env python3
"""Makes script-module fixtures with tools independent of the host's code: XXTEA from a separate
implementation written here, signatures from the openssl command-line tool.

Layout of --out:
  none/Lua/<path>.lua.bytes        the sources unchanged
  xxtea/Lua/<path>.lua.bytes       enciphered under --key
  signature/Lua/<path>.lua.bytes   128-byte signature (SHA-1, PKCS #1 v1.5) then the chunk
  cases/                           single modules for the signature checks (see below)
"""
import argparse, os, struct, subprocess, sys, tempfile

DELTA = 0x9E3779B9
M32 = 0xFFFFFFFF


def xxtea_encrypt(data: bytes, key_text: str) -> bytes:
    key = key_text.encode('utf-8')[:16].ljust(16, b'\0')
    k = struct.unpack('<4I', key)
    padded = data + b'\0' * (-len(data) % 4)
    v = list(struct.unpack('<%dI' % (len(padded) // 4), padded)) + [len(data)]
    n = len(v)
    if n < 2:  # the published cipher works on two units or more and leaves one unit unchanged
        return struct.pack('<I', v[0])
    rounds = 6 + 52 // n
    total, z = 0, v[n - 1]
    for _ in range(rounds):
        total = (total + DELTA) & M32
        e = (total >> 2) & 3
        for p in range(n):
            y = v[(p + 1) % n]
            mx = ((((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((total ^ y) + (k[(p & 3) ^ e] ^ z))) & M32
            v[p] = (v[p] + mx) & M32
            z = v[p]
    return struct.pack('<%dI' % n, *v)


def sign(data: bytes, pem: str) -> bytes:
    with tempfile.NamedTemporaryFile(delete=False) as f:
        f.write(data)
        name = f.name
    try:
        sig = subprocess.run(['openssl', 'dgst', '-sha1', '-sign', pem, name], check=True, capture_output=True).stdout
    finally:
        os.unlink(name)
    assert len(sig) == 128, len(sig)
    return sig


def write(path: str, data: bytes):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--src', required=True)
    ap.add_argument('--key', required=True)
    ap.add_argument('--private-key', required=True)
    ap.add_argument('--out', required=True)
    a = ap.parse_args()

    for root, _, files in os.walk(a.src):
        for fn in sorted(files):
            if not fn.endswith('.lua'):
                continue
            full = os.path.join(root, fn)
            rel = os.path.relpath(full, a.src).replace(os.sep, '/')
            data = open(full, 'rb').read()
            write(os.path.join(a.out, 'none', 'Lua', rel + '.bytes'), data)
            write(os.path.join(a.out, 'xxtea', 'Lua', rel + '.bytes'), xxtea_encrypt(data, a.key))
            write(os.path.join(a.out, 'signature', 'Lua', rel + '.bytes'), sign(data, a.private_key) + data)

    cases = os.path.join(a.out, 'cases')
    chunk = b"return 'signed'\n"
    good = sign(chunk, a.private_key) + chunk
    write(os.path.join(cases, 'good.bytes'), good)
    write(os.path.join(cases, 'empty.bytes'), sign(b'', a.private_key))          # 128 bytes: empty chunk
    write(os.path.join(cases, 'short.bytes'), good[:127])                       # 127 bytes
    tampered = bytearray(good)
    tampered[130] ^= 0x01
    write(os.path.join(cases, 'tampered.bytes'), bytes(tampered))
    write(os.path.join(cases, 'truncated.bytes'), good[:-1])
    with tempfile.TemporaryDirectory() as d:
        other = os.path.join(d, 'other.pem')
        subprocess.run(['openssl', 'genrsa', '-out', other, '1024'], check=True, capture_output=True)
        write(os.path.join(cases, 'wrongkey.bytes'), sign(chunk, other) + chunk)
    # XXTEA vectors of several lengths around the unit size, and longer ones (byte i is i mod 256).
    for n in (0, 1, 3, 4, 5, 8, 37, 100, 4099):
        write(os.path.join(cases, 'xxtea_%d.bytes' % n), xxtea_encrypt(bytes(i % 256 for i in range(n)), a.key))
    write(os.path.join(a.out, 'stamp'), b'ok\n')


if __name__ == '__main__':
    sys.exit(main())
