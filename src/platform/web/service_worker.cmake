# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the service worker and build.txt for the page in SITE: the stamp is the SHA-256 of
# every file the worker caches (FILES, a list), so any change to any of them is a new build.
#   cmake -DSITE=... -DFILES=a;b -DTEMPLATE=service_worker.js.in -P service_worker.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(all "")
set(quoted "'./'")
foreach(file ${FILES})
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND all "${file} ${hash}\n")
    string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 stamp "${all}")
string(SUBSTRING ${stamp} 0 16 STAMP)
set(FILES "${quoted}, 'build.txt'")
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
file(WRITE ${SITE}/build.txt "${STAMP}\n")
