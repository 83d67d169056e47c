#!/usr/bin/python3
"""Draws the logo's pictures from its source, assets/logo/zavilo_logo.svg:
the window icon (zavilo_logo.png, 256 px) and the picture of the onboarding
screens (zavilo_logo_512.png). Run it after changing the SVG and commit the
PNG files with it; the build only copies them.

    scripts/dibujar_logo.py
"""
import os

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402  (needs the version first)

LOGO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "logo")
PICTURES = {"zavilo_logo.png": 256, "zavilo_logo_512.png": 512}

for name, side in PICTURES.items():
    picture = GdkPixbuf.Pixbuf.new_from_file_at_size(os.path.join(LOGO, "zavilo_logo.svg"), side, side)
    # No time or software stamp: the same SVG always gives the same bytes.
    picture.savev(os.path.join(LOGO, name), "png", ["compression"], ["9"])
    print(os.path.normpath(os.path.join(LOGO, name)))
