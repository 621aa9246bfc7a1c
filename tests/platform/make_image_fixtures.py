#!/usr/bin/python3
"""Writes the picture files of the image-file test into a folder, each with what an independent decoder reads
from it: NAME.EXT beside NAME.rgba (width and height as little-endian 32-bit words, then RGBA bytes row by row).

Run: /usr/bin/python3 make_image_fixtures.py FOLDER
"""
import struct
import sys

from PIL import Image

W, H = 7, 5  # odd, so that BMP rows need padding


def colour(x, y):
    return (x * 37 % 256, y * 61 % 256, (x * y * 23 + 40) % 256)


def rgb_image():
    im = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            im.putpixel((x, y), colour(x, y))
    return im


def rgba_image():
    im = Image.new("RGBA", (W, H))
    for y in range(H):
        for x in range(W):
            im.putpixel((x, y), colour(x, y) + ((x * 40 + y * 17) % 256,))
    return im


def palette_image():
    im = Image.new("P", (W, H))
    im.putpalette([255, 0, 0, 0, 255, 0, 0, 0, 255, 250, 250, 20, 9, 9, 9] + [0] * (256 * 3 - 15))
    for y in range(H):
        for x in range(W):
            im.putpixel((x, y), (x + y) % 5)
    im.info["transparency"] = bytes([255, 255, 128, 0, 255])
    return im


def bitfields_bmp(path):
    """32-bit BMP with a version 5 header, bit-field masks with alpha, stored top-down."""
    im = rgba_image()
    pixels = b"".join(struct.pack("<BBBB", b, g, r, a) for y in range(H) for x in range(W)
                      for (r, g, b, a) in [im.getpixel((x, y))])
    header = struct.pack("<IiiHHIIiiII", 124, W, -H, 1, 32, 3, len(pixels), 2835, 2835, 0, 0)
    header += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += b"sRGB" + bytes(36) + bytes(12) + struct.pack("<IIII", 4, 0, 0, 0)
    assert len(header) == 124
    offset = 14 + len(header)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + pixels)


def main(folder):
    rgb_image().save(f"{folder}/rgb.png")
    rgba_image().save(f"{folder}/rgba.png")
    palette_image().save(f"{folder}/palette.png", transparency=palette_image().info["transparency"])
    rgb_image().convert("L").save(f"{folder}/grey.png")
    rgb_image().save(f"{folder}/rgb24.bmp")
    rgba_image().save(f"{folder}/rgb32.bmp")
    bitfields_bmp(f"{folder}/bitfields32.bmp")
    rgb_image().resize((W * 4, H * 4)).save(f"{folder}/photo.jpg", quality=90)
    rgb_image().convert("L").resize((W * 3, H * 3)).save(f"{folder}/grey.jpg", quality=90)
    for name in ["rgb.png", "rgba.png", "palette.png", "grey.png", "rgb24.bmp", "rgb32.bmp", "bitfields32.bmp",
                 "photo.jpg", "grey.jpg"]:
        im = Image.open(f"{folder}/{name}").convert("RGBA")
        with open(f"{folder}/{name.rsplit('.', 1)[0]}.{name.rsplit('.', 1)[1]}.rgba", "wb") as f:
            f.write(struct.pack("<II", im.width, im.height) + im.tobytes())


if __name__ == "__main__":
    main(sys.argv[1])
