#!/usr/bin/python3
"""Writes the test plug-in's banks as the stored chunk format defines them, independently of the C++ code.

A program: Gain and Mode as host values 0..1, Level and Cutoff as native values, each a big-endian IEEE
float; the 8 bytes of the Curve array; the name, zero-terminated and zero-padded to 64 bytes.
Run: /usr/bin/python3 make_test_banks.py   (writes default_bank.bin and test_bank.bin beside itself)
"""
import os
import struct


def program(gain_host, mode_host, level, cutoff, curve, name):
    data = struct.pack('>f', gain_host) + struct.pack('>f', mode_host)
    data += struct.pack('>f', level) + struct.pack('>f', cutoff)
    data += bytes(curve)
    data += name.encode('ascii').ljust(64, b'\0')
    assert len(data) == 88
    return data


# A fresh plug-in: Gain 1 of 0..2, Mode 1 of 0..3, Level -6 dB, Cutoff 1000 Hz, a zero curve.
default_bank = b''.join(program(0.5, 1 / 3, -6.0, 1000.0, [0] * 8, 'Init %d' % (k + 1)) for k in range(3))

test_bank = (program(0.25, 1.0, -12.5, 440.0, range(1, 9), 'Warm') +
             program(0.75, 0.0, 6.0, 20000.0, [0xFF] * 8, 'Bright') +
             program(1.0, 2 / 3, -60.0, 20.0, [0x80] * 8, 'N' * 63))

here = os.path.dirname(os.path.abspath(__file__))
for name, data in (('default_bank.bin', default_bank), ('test_bank.bin', test_bank)):
    with open(os.path.join(here, name), 'wb') as out:
        out.write(data)
