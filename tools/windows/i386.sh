#!/usr/bin/env bash
# Lets this machine run 32-bit programs, as our users' machines run the vendor's 32-bit library
# through the 32-bit bridge: qemu-i386 registered with binfmt_misc for 32-bit x86 ELF files (the
# kernel here runs none by itself), then Debian's wine32, whose 32-bit loader is such a file.
# Idempotent; needs root. Exits 1 with the reason when the kernel refuses the registration.
#   i386.sh
set -euo pipefail

binfmt=/proc/sys/fs/binfmt_misc
qemu=/usr/bin/qemu-i386
# The i386 magic and mask of qemu's own binfmt script: an ELF file, 32-bit, little-endian,
# executable or shared object, machine 3 (Intel 80386).
magia='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mascara='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

recusa() {
  echo "i386.sh: $*" >&2
  echo "i386.sh: 32-bit programs cannot run here, so the users' layout (the 32-bit bridge) is" \
    "not tested on this machine" >&2
  exit 1
}

[[ -x $qemu ]] || recusa "$qemu is missing (Debian's qemu-user)"
if ! mountpoint -q "$binfmt"; then
  mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
    recusa "binfmt_misc cannot be mounted on $binfmt (a container without that right?)"
fi
if [[ ! -e $binfmt/qemu-i386 ]]; then
  # F: the kernel opens qemu when the entry is made, so it works in any mount namespace.
  printf '%s' ":qemu-i386:M::$magia:$mascara:$qemu:F" >"$binfmt/register" 2>/dev/null ||
    recusa "the kernel refused to register $qemu for 32-bit x86 programs"
fi
[[ $(head -1 "$binfmt/qemu-i386") == enabled ]] || echo 1 >"$binfmt/qemu-i386"

if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
  echo "installing wine32:i386"
  dpkg --add-architecture i386
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wine32:i386
fi
echo "i386.sh: 32-bit x86 programs run through $qemu; wine32 is installed"
