#!/usr/bin/env bash
# Runs a command without what a developer's desktop tells the programs it
# starts (its scale and font resolution, theme, desktop and KDE session,
# settings folder), so that what it measures or checks is the same on any
# machine. The test programs clear the same list themselves
# (tests/support/test_main.cpp).
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING \
  QT_SCALE_FACTOR_ROUNDING_POLICY QT_USE_PHYSICAL_DPI QT_AUTO_SCREEN_SCALE_FACTOR \
  QT_DEVICE_PIXEL_RATIO QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE XDG_CURRENT_DESKTOP \
  XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION KDE_SESSION_VERSION KDEHOME KDEDIRS \
  GNOME_DESKTOP_SESSION_ID GTK_THEME XDG_CONFIG_HOME
exec "$@"
