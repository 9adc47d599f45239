# SPDX-License-Identifier: GPL-3.0-or-later
# The fast generate (fast_opl2.cpp) is written against one version of libadplug's Nuked OPL3
# chip, the one in libadplug 2.3.3: Nuked OPL3 1.7.4. Its samples equal the library's only
# for that version's chip state and order of work, so any other version stops the build here.
function(tessal_check_nuked_version header)
    file(STRINGS "${header}" version REGEX "^// version: ")
    string(REPLACE "// version: " "" version "${version}")
    if(NOT version STREQUAL "1.7.4")
        message(FATAL_ERROR "${header} is Nuked OPL3 version '${version}', not 1.7.4 (libadplug 2.3.3): "
            "the FM chip's fast generate is written against 1.7.4's chip state; check it against "
            "the new version (tests/platform/opl/fast_opl2_test.cpp) before moving the pin")
    endif()
endfunction()
