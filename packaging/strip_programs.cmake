# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack in the staging folder: strips the programs of their debugging information and
# of the sections a package has no use for, as Debian's own packages are stripped.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/*"
    "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program ${programs})
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
        ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
