#!/usr/bin/env bash
# Builds the Debian package build-deb/stempra_<version>_<arch>.deb with
# Debian's hardening flags. Install it with: apt-get install ./build-deb/stempra_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS, so the preprocessor's hardening joins the compiler's.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DSTEMPRA_BUILD_TESTS=OFF -DSTEMPRA_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
      -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
cmake --build build-deb --parallel "$(nproc)"
rm -f build-deb/stempra_*.deb
(cd build-deb && cpack -G DEB)
ls build-deb/stempra_*.deb
