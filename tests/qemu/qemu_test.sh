#!/usr/bin/env bash
# `kelvora --hardware` on QEMU's own PC models: installs QEMU, busybox and cpio from
# Debian when they are missing, takes the kernel of linux-image-amd64 out of its package
# (apt-get download, dpkg-deb; kept in WORK_DIR/kernel so that a rerun is quick), builds
# an initramfs of busybox, the program, its shared libraries, two users and
# guest_init.sh, and hands over to qemu_test.py, which boots the guests and judges what
# they report. Without what it needs the test is skipped (exit code 77), in CI
# (CI=true) it fails.
# Usage: qemu_test.sh SOURCE_DIR KELVORA_BINARY WORK_DIR [--only BOOT,...]
set -uo pipefail
source_dir="$1"
program="$2"
work="$3"
here="$source_dir/tests/qemu"

cannot() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $*" >&2
        exit 1
    fi
    echo "SKIP: $*" >&2
    exit 77
}

. "$source_dir/scripts/common.sh"
# Only the guest's packages here: the build's own are there, since the program is.
KELVORA_PACKAGES="" kelvora_ensure_packages qemu-system-x86 qemu-system-data busybox-static cpio python3 ||
    cannot "the packages QEMU's guests need cannot be installed"
for file in /usr/bin/qemu-system-x86_64 /usr/share/qemu/qboot.rom /bin/busybox; do
    [ -e "$file" ] || cannot "$file is missing"
done
[ -x "$program" ] || cannot "no program at $program"

mkdir -p "$work" || cannot "cannot create $work"

# The kernel package that linux-image-amd64 depends on, e.g. linux-image-6.1.0-61-amd64.
kernel_package="$(apt-cache depends linux-image-amd64 2>/dev/null |
    sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*\)$/\1/p' | head -n 1)"
[ -n "$kernel_package" ] || cannot "apt-cache names no kernel package for linux-image-amd64"
kernel="$work/kernel/$kernel_package"

# The kernel image and the modules the guests load (the cpuid device, the kernel's SMBus
# driver of the PIIX4 and the i2c device files), with the modules they depend on.
modules="cpuid i2c-piix4 i2c-dev"
fetch_kernel() {
    local download="$work/kernel/download"
    rm -rf "$download" "$kernel"
    mkdir -p "$download" "$kernel/modules" || return 1
    (cd "$download" && apt-get download "$kernel_package" >/dev/null 2>&1) ||
        (apt-get update -qq >/dev/null 2>&1 && cd "$download" && apt-get download "$kernel_package" >/dev/null) ||
        return 1
    dpkg-deb --fsys-tarfile "$download"/*.deb |
        tar -x -C "$download" --wildcards './boot/vmlinuz-*' './lib/modules/*/kernel/drivers/i2c/*' \
            './lib/modules/*/kernel/arch/x86/kernel/cpuid.ko' || return 1
    cp "$download"/boot/vmlinuz-* "$kernel/vmlinuz" || return 1
    local wanted="$modules" name file dep
    while [ -n "$wanted" ]; do
        set -- $wanted
        name="$1"
        shift
        wanted="$*"
        [ -e "$kernel/modules/$name.ko" ] && continue
        file="$(find "$download/lib/modules" -name "$name.ko" -o -name "${name//-/_}.ko" | head -n 1)"
        [ -n "$file" ] || { echo "no module $name in $kernel_package" >&2; return 1; }
        cp "$file" "$kernel/modules/$name.ko" || return 1
        # The module's own list of what it needs, from its .modinfo strings.
        for dep in $(tr '\0' '\n' <"$file" | sed -n 's/^depends=//p' | tr ',' ' '); do
            wanted="$wanted $dep"
        done
    done
    rm -rf "$download"
}
for name in vmlinuz $(printf 'modules/%s.ko ' $modules); do
    [ -s "$kernel/$name" ] && continue
    echo "Fetching $kernel_package" >&2
    fetch_kernel || cannot "the kernel of $kernel_package cannot be downloaded or unpacked"
    break
done

# The initramfs: busybox, the stripped program and every library ldd lists (the loader
# too) at the paths ldd gives, root and an ordinary user, the modules, the registry.
root="$work/initramfs"
rm -rf "$root"
mkdir -p "$root"/{bin,etc,dev,proc,sys,modules,kelvora} || exit 1
cp /bin/busybox "$root/bin/busybox" || exit 1
strip -o "$root/bin/kelvora" "$program" 2>/dev/null || cp "$program" "$root/bin/kelvora" || exit 1
for lib in $(ldd "$program" | grep -o '/[^ ]*'); do
    mkdir -p "$root$(dirname "$lib")" && cp -L "$lib" "$root$lib" || exit 1
done
printf 'root:x:0:0:root:/root:/bin/sh\nuser:x:1000:1000:user:/home/user:/bin/sh\n' >"$root/etc/passwd"
printf 'root:x:0:\nuser:x:1000:\n' >"$root/etc/group"
cp "$kernel"/modules/*.ko "$root/modules/" || exit 1
cp "$here/warm.reg" "$root/kelvora/warm.reg" || exit 1
install -m 0755 "$here/guest_init.sh" "$root/init" || exit 1
(cd "$root" && find . | LC_ALL=C sort | cpio -o -H newc --quiet) >"$work/initramfs.cpio" ||
    cannot "cpio cannot build the initramfs"

exec python3 "$here/qemu_test.py" --kernel "$kernel/vmlinuz" --initramfs "$work/initramfs.cpio" \
    --work "$work/boots" "${@:4}"
