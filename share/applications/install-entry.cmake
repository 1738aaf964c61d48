# Writes the menu entry at install time, when the prefix installed to is known (cmake --install
# --prefix, or /usr for the package), and installs it. Its Exec line starts the installed game
# with the installed floor texture. Set before it runs: KABLOR_APP_ID, KABLOR_ENTRY_TEMPLATE,
# KABLOR_ENTRY_WORK (a folder of the build), KABLOR_BINDIR and KABLOR_DATADIR (relative to the
# prefix).

# An Exec argument as the desktop entry format wants it: as it is when it holds only plain
# characters, otherwise in double quotes with the quoting characters escaped, and every
# backslash doubled once more for the file's own string escapes.
function(exec_argument path out)
  if(path MATCHES "^[A-Za-z0-9/._+,:@%-]+$")
    set(${out} "${path}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\\" "\\\\" quoted "${path}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

exec_argument("${CMAKE_INSTALL_PREFIX}/${KABLOR_BINDIR}/kablor" KABLOR_PROGRAM)
exec_argument("${CMAKE_INSTALL_PREFIX}/${KABLOR_DATADIR}/kablor/floor.raw" KABLOR_FLOOR_FILE)
# A folder of its own for each destination, so that installs to different places at once do not
# write the same file.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${KABLOR_ENTRY_WORK}/${destination}/${KABLOR_APP_ID}.desktop")
configure_file("${KABLOR_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL "${entry}"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${KABLOR_DATADIR}/applications")
