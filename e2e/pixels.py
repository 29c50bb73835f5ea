# SPDX-License-Identifier: MIT
"""Screenshots: taken once a window has been painted, and read for colours,
text ink and WCAG contrast, from the pixels ImageMagick hands over as a
binary PPM."""

import collections
import subprocess
import time

from session import wait_until

# How long ago a picture must first have been seen for it to count as
# painted: a slow program (under AddressSanitizer, say) can leave an area
# unpainted across two pictures taken a moment apart. A blinking text
# cursor changes the picture every half second or so, so the picture is
# not asked to stay the same throughout, only to come back.
PAINT_SETTLE_SECONDS = 0.6


def screenshot(env, path, window="root"):
    """A picture of the window once it has been painted: taken again until
    it matches one taken at least PAINT_SETTLE_SECONDS before and is not all
    black. A window manager without compositing hands over what the server
    holds, and an area not yet painted (or painted over just then) shows
    black."""
    seen = []  # (when, picture)

    def settled():
        # Without the time stamps a PNG carries, so that equal pictures
        # are equal files.
        subprocess.run(["/usr/bin/import", "-window", str(window), "-define", "png:exclude-chunk=date,time", path],
                       env=env, capture_output=True, check=True, timeout=30)
        with open(path, "rb") as picture:
            current = picture.read()
        now = time.monotonic()
        if any(earlier == current and now - when >= PAINT_SETTLE_SECONDS for when, earlier in seen):
            return not _all_black(path)
        seen.append((now, current))
        return False
    wait_until(settled, timeout=15, interval=0.1, what=f"a painted picture of {window}")


def _all_black(path):
    brightest = subprocess.run(["/usr/bin/convert", path, "-format", "%[max]", "info:"], capture_output=True,
                               text=True, timeout=30).stdout
    return brightest.strip() in ("0", "")


class Image:
    """An RGB picture held as rows of bytes."""

    def __init__(self, path):
        data = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "ppm:-"],
                              capture_output=True, check=True).stdout
        # P6 <width> <height> <max> then the pixels, 3 bytes each.
        fields, offset = [], 0
        while len(fields) < 4:
            while data[offset:offset + 1].isspace():
                offset += 1
            end = offset
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[offset:end])
            offset = end
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = data[offset + 1:]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    def pixels(self, rect):
        x, y, w, h = rect
        for row in range(max(y, 0), min(y + h, self.height)):
            for column in range(max(x, 0), min(x + w, self.width)):
                yield column, row, self.pixel(column, row)


def relative_luminance(rgb):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(a, b):
    la, lb = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def background(image, rect):
    """The colour most pixels of the rectangle have."""
    counts = collections.Counter(rgb for _, _, rgb in image.pixels(rect))
    return counts.most_common(1)[0][0]


def is_ink(rgb, ground):
    # Anti-aliased edges fade out; a glyph's stroke differs clearly.
    return max(abs(a - b) for a, b in zip(rgb, ground)) > 48


class TextInk:
    """Where a text is drawn inside a rectangle and how well it stands out."""

    def __init__(self, image, rect):
        self.rect = rect
        self.ground = background(image, rect)
        ink = [(x, y, rgb) for x, y, rgb in image.pixels(rect) if is_ink(rgb, self.ground)]
        self.found = bool(ink)
        self.left = min((x for x, _, _ in ink), default=None)
        self.right = max((x for x, _, _ in ink), default=None)
        self.top = min((y for _, y, _ in ink), default=None)
        self.bottom = max((y for _, y, _ in ink), default=None)
        # The strongest ink is the stroke's core, the colour the text is drawn in.
        self.ink = max((rgb for _, _, rgb in ink), key=lambda rgb: contrast_ratio(rgb, self.ground),
                       default=self.ground)
        self.contrast = contrast_ratio(self.ink, self.ground)

    def room_to_right(self):
        """Clear columns between the text's last ink and the rectangle's right edge."""
        x, _, w, _ = self.rect
        return x + w - 1 - self.right if self.found else w

    def room_to_left(self):
        x = self.rect[0]
        return self.left - x if self.found else self.rect[2]

    def room_above(self):
        return self.top - self.rect[1] if self.found else self.rect[3]

    def room_below(self):
        _, y, _, h = self.rect
        return y + h - 1 - self.bottom if self.found else h
