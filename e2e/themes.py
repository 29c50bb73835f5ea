# SPDX-License-Identifier: MIT
"""Desktop themes as Qt meets them on the desktops users run, each set up
by its environment and the files it reads, in a folder of the test's own."""

import os

# Breeze Dark, as KDE Plasma writes it into kdeglobals.
KDE_DARK_GLOBALS = """\
[ColorScheme]
Name=BreezeDark

[Colors:Button]
BackgroundAlternate=30,87,116
BackgroundNormal=49,54,59
ForegroundActive=61,174,233
ForegroundInactive=161,169,177
ForegroundLink=29,153,243
ForegroundNegative=218,68,83
ForegroundNeutral=246,116,0
ForegroundNormal=239,240,241
ForegroundPositive=39,174,96
ForegroundVisited=155,89,182

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=239,240,241

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:View]
BackgroundAlternate=35,38,41
BackgroundNormal=35,38,41
ForegroundInactive=161,169,177
ForegroundLink=29,153,243
ForegroundNormal=239,240,241
ForegroundVisited=155,89,182

[Colors:Window]
BackgroundAlternate=49,54,59
BackgroundNormal=49,54,59
ForegroundInactive=161,169,177
ForegroundNormal=239,240,241

[General]
ColorScheme=BreezeDark
font=Noto Sans,10,-1,5,50,0,0,0,0,0

[KDE]
widgetStyle=Breeze
"""

# KDE Plasma 6 with its own light colours: the Breeze widget style and font.
KDE_BREEZE_GLOBALS = """\
[General]
font=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1

[KDE]
widgetStyle=Breeze
"""

THEMES = ("qt", "gnome", "kde-dark", "kde-breeze", "gtk3-dark")

# The widget style each desktop hands Qt, where it names one (Qt's name, in
# lower case). Kelvane sets it aside for the style its layouts were drawn for.
STYLES = {"kde-dark": "breeze", "kde-breeze": "breeze"}
LAYOUT_STYLE = "fusion"

# The UI font each desktop names, where it names one: KDE's kdeglobals above,
# and GNOME's, which GTK reads from its settings. Qt's own defaults and its
# GNOME theme ask for a generic "Sans Serif" or "Sans".
FONTS = {"kde-dark": "Noto Sans", "kde-breeze": "Noto Sans", "gtk3-dark": "Cantarell"}

GTK3_SETTINGS = """\
[Settings]
gtk-font-name=Cantarell 11
"""


def environment(theme, folder):
    """The environment that makes Qt use the theme; files it needs go into folder."""
    if theme == "qt":
        return {}
    if theme == "gnome":
        # Qt's own GNOME theme: a 10-point "Sans" and GNOME's light colours.
        return {"XDG_CURRENT_DESKTOP": "GNOME", "QT_QPA_PLATFORMTHEME": "gnome"}
    if theme == "kde-dark":
        config = os.path.join(folder, "config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "kdeglobals"), "w") as out:
            out.write(KDE_DARK_GLOBALS)
        return {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5", "XDG_CONFIG_HOME": config}
    if theme == "kde-breeze":
        config = os.path.join(folder, "config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "kdeglobals"), "w") as out:
            out.write(KDE_BREEZE_GLOBALS)
        return {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "6", "XDG_CONFIG_HOME": config}
    if theme == "gtk3-dark":
        # GNOME's UI font, as GTK reads it where no settings daemon runs.
        gtk = os.path.join(folder, "config", "gtk-3.0")
        os.makedirs(gtk, exist_ok=True)
        with open(os.path.join(gtk, "settings.ini"), "w") as out:
            out.write(GTK3_SETTINGS)
        return {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark",
                "XDG_CONFIG_HOME": os.path.join(folder, "config")}
    raise ValueError(f"unknown theme {theme!r}")
