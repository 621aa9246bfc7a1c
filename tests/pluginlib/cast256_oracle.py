#!/usr/bin/python3
"""Enciphers blocks with Debian's python3-botan, an independent CAST-256, for the description cipher's test.

Reads lines "KEY BLOCK" (hexadecimal; keys of 16 to 32 bytes, blocks of 16) and prints one line per input line,
the block enciphered under the key, in hexadecimal.
"""
import sys

import botan2

for line in sys.stdin:
    key, block = line.split()
    cipher = botan2.BlockCipher("CAST-256")
    cipher.set_key(bytes.fromhex(key))
    print(bytes(cipher.encrypt(bytes.fromhex(block))).hex())
