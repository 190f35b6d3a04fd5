# SPDX-License-Identifier: MIT
# Runs at install time, when the prefix is known: installs the desktop entry with Exec naming the
# installed program by its absolute path, so that launchers find it without the prefix's bin on
# PATH. Expects ENTRY (the source entry), BINDIR and DATADIR (relative to the prefix) and STAGING
# (a folder of the build tree for the rewritten entry). A user's own copy for a program that
# stays where it was built (cmake -P) gives PROGRAM and APPLICATIONS, the folder the entry goes to.
if(PROGRAM)
  set(program "${PROGRAM}")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${BINDIR}/fennory")
endif()
if(NOT APPLICATIONS)
  set(APPLICATIONS "${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications")
endif()
# The desktop entry's quoting: a path with reserved characters goes in double quotes with ", `, $
# and \ escaped; % is doubled in any case.
string(REPLACE "%" "%%" exec "${program}")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
# The entry's string values escape \ once more.
string(REPLACE "\\" "\\\\" exec "${exec}")

file(READ "${ENTRY}" text)
string(REPLACE "\nExec=fennory\n" "\nExec=${exec}\n" text "${text}")
get_filename_component(name "${ENTRY}" NAME)
# One staging file per destination, so that installs to different places never share one.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(staged "${STAGING}/${destination}/${name}")
file(WRITE "${staged}" "${text}")
file(INSTALL DESTINATION "${APPLICATIONS}" TYPE FILE FILES "${staged}")
