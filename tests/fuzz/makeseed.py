#!/usr/bin/env python3
"""Writes one seed of the register-dispatch fuzz target: three bytes that choose the envelope (large label 28,
small label 0) and a request frame as PC software builds it (0x55 0xAA, little-endian fields, the check value over
everything after the header, from 0x5555).

    makeseed.py FILE CODE REGISTER [HEXDATA] [--length N]

CODE 0 reads (no data, N bytes asked for), 1 writes HEXDATA."""
import argparse
import struct


def frame(code, reg, data, length, serial=1):
    body = bytes([0, serial, 0, 0, 0, 0, 0, 0, code, 0]) + struct.pack('<IH', reg, length) + data
    check = (0x5555 + sum(body)) & 0xFFFF
    return b'\x55\xAA' + body + struct.pack('<H', check)


def main():
    p = argparse.ArgumentParser()
    p.add_argument('file')
    p.add_argument('code', type=int)
    p.add_argument('register', type=lambda s: int(s, 0))
    p.add_argument('data', nargs='?', default='')
    p.add_argument('--length', type=int)
    a = p.parse_args()
    data = bytes.fromhex(a.data)
    length = a.length if a.length is not None else len(data)
    with open(a.file, 'wb') as f:
        f.write(b'\x01\x00\x00' + frame(a.code, a.register, data, length))


if __name__ == '__main__':
    main()
