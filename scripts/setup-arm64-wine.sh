#!/usr/bin/env bash
# Prepares an emulated Windows on ARM64 on this x86-64 Linux machine:
# qemu-user-static registered with binfmt_misc (F flag, so it also serves
# a chroot), an arm64 Debian root made with debootstrap, and arm64 wine64
# inside it with its prefix made.  Idempotent: each step checks first.
# The root lives in ~/.cache/zrk-arm64-root (about 750 MB), shared by
# every clone on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="${ZRK_ARM64_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/zrk-arm64-root}"

step() { printf '== arm64 setup: %s\n' "$*"; }
fail() { printf 'arm64 setup failed at step: %s\n' "$*" >&2; exit 1; }

need=()
for pkg in qemu-user-static debootstrap; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
if ((${#need[@]})); then
  step "installing ${need[*]}"
  apt-get update -qq || fail "apt-get update"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" \
    || fail "apt-get install ${need[*]}"
fi

BINFMT=/proc/sys/fs/binfmt_misc
if [ ! -e "$BINFMT/register" ]; then
  step "mounting binfmt_misc"
  mount -t binfmt_misc binfmt_misc "$BINFMT" || fail "mount binfmt_misc"
fi
if [ ! -e "$BINFMT/qemu-aarch64" ]; then
  step "registering qemu-aarch64 (F flag)"
  magic='\x7f\x45\x4c\x46\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
  mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf ':qemu-aarch64:M::%s:%s:/usr/bin/qemu-aarch64-static:F\n' "$magic" "$mask" \
    >"$BINFMT/register" || fail "binfmt_misc registration"
fi

if [ ! -x "$ROOT/usr/lib/wine/wine64" ]; then
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$suite" ] || fail "finding the Debian suite (no VERSION_CODENAME in /etc/os-release)"
  # debootstrap takes the first mirror the machine's own apt sources name.
  mirror="$(./scripts/apt-mirror.sh "$suite" || true)"
  if [ -z "$mirror" ]; then
    fail "finding a mirror: the apt sources name none for $suite (debootstrap takes the machine's own mirror)"
  fi
  if [ ! -x "$ROOT/usr/bin/apt-get" ]; then
    step "debootstrap arm64 $suite from $mirror into $ROOT"
    rm -rf "$ROOT" && mkdir -p "$ROOT"
    debootstrap --arch=arm64 --variant=minbase "$suite" "$ROOT" "$mirror" >"$ROOT.log" 2>&1 \
      || fail "debootstrap (log: $ROOT.log)"
  fi
  step "installing arm64 wine64 in the root"
  mount --bind /proc "$ROOT/proc"
  trap 'umount "$ROOT/proc" 2>/dev/null || true' EXIT
  chroot "$ROOT" /usr/bin/env DEBIAN_FRONTEND=noninteractive sh -c \
    'apt-get update -qq && apt-get install -y -qq --no-install-recommends wine64' >>"$ROOT.log" 2>&1 \
    || fail "apt-get install wine64 in the arm64 root (log: $ROOT.log)"
  umount "$ROOT/proc"; trap - EXIT
fi

step "ready: $ROOT"
