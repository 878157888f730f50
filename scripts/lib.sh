# Shared by the scripts: package installation and the build.
# shellcheck shell=bash

ZORV_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZORV_JOBS=${ZORV_JOBS:-$(nproc)}

# Packages the build and the tests need on the host. The fonts stand in for the device's Arial (Liberation Sans has
# its metrics) and 宋体 (a CJK font), so that the panel's pictures show its texts as the device does.
ZORV_PACKAGES=(
  cmake ninja-build g++ make pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libtinyxml-dev edid-decode
  qtbase5-dev qttools5-dev-tools python3 python3-numpy
  libxml2-utils xcvt
  nlohmann-json3-dev libcpp-httplib-dev libqt5websockets5-dev
  fonts-liberation fonts-wqy-microhei
)

# The fuzz targets: clang with its libFuzzer runtime.
ZORV_PACKAGES_FUZZ=(clang libclang-rt-14-dev)

# The benchmarks of the release build: libmodbus for the Modbus TCP server they measure beside the daemon.
ZORV_PACKAGES_BENCH=(libmodbus-dev)

# The cross build for the device's 32-bit ARM and its tests under qemu-arm, with Debian's armhf libraries. Qt Network
# comes with qtbase5-dev:armhf, Qt WebSockets (the REST client's WebSocket tunnel) with a package of its own;
# nlohmann-json is headers of every architecture (the host package serves both); zorv-httpapi is a program of the
# build machine and is not cross-built.
ZORV_PACKAGES_ARM=(
  g++-arm-linux-gnueabihf qemu-user
  libc6:armhf libstdc++6:armhf libgtest-dev:armhf libgmock-dev:armhf libtinyxml-dev:armhf
  qtbase5-dev:armhf libqt5websockets5-dev:armhf
)

# Prints the given packages that are not installed, one a line; nothing when all are.
zorv_missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || printf '%s\n' "$p"
  done
}

zorv_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "need root to run: $*" >&2
    return 1
  fi
}

# Installs what is missing of the given packages (apt-get, only what is missing).
zorv_install() {
  local missing
  mapfile -t missing < <(zorv_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  local arch
  for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u); do
    dpkg --print-foreign-architectures | grep -qx "$arch" || zorv_as_root dpkg --add-architecture "$arch"
  done
  echo "installing: ${missing[*]}"
  zorv_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  zorv_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds one preset: every target, or only the targets named after it.
zorv_build() {
  local preset=$1
  shift
  cmake --preset "$preset" -S "$ZORV_TOP" >/dev/null
  if [ $# -eq 0 ]; then
    cmake --build --preset "$preset" -j "$ZORV_JOBS"
  else
    cmake --build --preset "$preset" -j "$ZORV_JOBS" --target "$@"
  fi
}
