# shellcheck shell=sh
# What runs another processor's Linux programs here, for the checks that source this file:
# qemu-user, as the CPU the README names as the oldest each artefact runs on. Debian's armhf is
# ARMv7, so its programs run as on a Raspberry Pi 2's Cortex-A7; qemu-arm's own default would
# take instructions that processor lacks.

# emulator_for CPU: the command that runs that CPU's programs (CPU as qemu names it: aarch64,
# arm).
emulator_for() {
    case $1 in
        arm) echo "qemu-arm -cpu cortex-a7" ;;
        *) echo "qemu-$1" ;;
    esac
}

# How many times longer every wait of the tests may take, as emulated programs run slower
# (Wine's too), as cmake/SlowerUnder.cmake says.
emulator_time_scale() {
    cmake -P "$(dirname "$0")/../cmake/SlowerUnder.cmake" | sed -n 's/^emulator: //p'
}
