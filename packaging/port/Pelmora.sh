#!/bin/bash
# Pelmora on a handheld: started by the firmware's ports menu, with or
# without PortMaster. With it, its control.txt says the device's
# architecture, screen, pad and quit hotkey; without it (a folder copied by
# hand, or a test), uname and SDL say them. What the player keeps lives in
# pelmora/saves/, so that it survives a firmware update.

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}
controlfolder=""
for folder in /opt/system/Tools/PortMaster /opt/tools/PortMaster "$XDG_DATA_HOME/PortMaster" \
              /roms/ports/PortMaster; do
    if [ -f "$folder/control.txt" ]; then controlfolder=$folder; break; fi
done
if [ -n "$controlfolder" ]; then
    # shellcheck source=/dev/null
    source "$controlfolder/control.txt"
    # shellcheck source=/dev/null
    [ -f "$controlfolder/mod_${CFW_NAME}.txt" ] && source "$controlfolder/mod_${CFW_NAME}.txt"
    get_controls
fi

GAMEDIR=$(cd "$(dirname "$0")/pelmora" && pwd) || exit 1
cd "$GAMEDIR" || exit 1
exec > "$GAMEDIR/log.txt" 2>&1

if [ -z "${DEVICE_ARCH:-}" ]; then
    case $(uname -m) in
        aarch64|arm64) DEVICE_ARCH=aarch64 ;;
        arm*) DEVICE_ARCH=armhf ;;
        *) DEVICE_ARCH=$(uname -m) ;;
    esac
fi
if [ ! -x "$GAMEDIR/pelmora.$DEVICE_ARCH" ]; then
    echo "Pelmora has no program for $DEVICE_ARCH"
    exit 1
fi

export XDG_DATA_HOME="$GAMEDIR/saves"
export XDG_CONFIG_HOME="$GAMEDIR/saves"
export LD_LIBRARY_PATH="$GAMEDIR/libs.$DEVICE_ARCH${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
[ -n "${sdl_controllerconfig:-}" ] && export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"

screen=""
[ -n "${DISPLAY_WIDTH:-}" ] && [ -n "${DISPLAY_HEIGHT:-}" ] &&
    screen="=${DISPLAY_WIDTH}x${DISPLAY_HEIGHT}"

# The game reads the pad itself; gptokeyb only watches for START + SELECT, to
# end the game should it ever stop answering.
if [ -n "${GPTOKEYB:-}" ]; then
    $GPTOKEYB "pelmora.$DEVICE_ARCH" &
fi
command -v pm_platform_helper > /dev/null && pm_platform_helper "$GAMEDIR/pelmora.$DEVICE_ARCH"

echo "Pelmora on ${CFW_NAME:-a firmware without PortMaster}, $DEVICE_ARCH"
# PELMORA_EMULATOR: empty on a device; a test's qemu otherwise.
$PELMORA_EMULATOR "./pelmora.$DEVICE_ARCH" "--fullscreen$screen"
status=$?
echo "Pelmora ended with status $status"

command -v pm_finish > /dev/null && pm_finish
exit $status
