# Shared by run.sh and test.sh: makes sure the Debian packages the build needs are
# there, installing them when running as root.
# The desktop front end builds on Qt 6 Widgets and xcb, runs on X11 or, through Qt's
# Wayland platform, on a Wayland compositor alone, and draws its pictures with a
# sans-serif font that fontconfig finds. The fuzz targets that the tests run are built
# with clang and its libFuzzer (compiler-rt).
KELVORA_PACKAGES="g++ clang-14 libclang-rt-14-dev cmake make pkg-config nlohmann-json3-dev libcpp-httplib-dev libsystemd-dev libsensors-dev libcap-dev libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-wayland libxcb1-dev fonts-dejavu-core"

# kelvora_ensure_packages [PACKAGE...]: the build's packages, and those given.
kelvora_ensure_packages() {
    local missing=""
    for pkg in $KELVORA_PACKAGES "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $pkg"
        fi
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing:$missing" >&2
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing >&2 || return 1
    else
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y$missing" >&2
        return 1
    fi
}

# kelvora_build PRESET [TARGET]: configures and builds the preset, or only TARGET
# and what it needs, with $KELVORA_JOBS jobs (default: one a core).
kelvora_build() {
    local preset="$1"
    local target=()
    [ -n "${2:-}" ] && target=(--target "$2")
    cmake --preset "$preset" >/dev/null &&
        cmake --build --preset "$preset" -j "${KELVORA_JOBS:-$(nproc)}" "${target[@]}"
}
