# The packages of everything installed, made by `cpack` in the build folder:
# on Linux a .deb (programs, documentation and /etc/tessarin/quorvel.ini as a
# configuration file that upgrades keep); in the Windows cross build a .zip
# with tessarin.exe, tessarin-cli.exe, the DLLs they load, an example
# quorvel.ini and LEIA-ME.txt.
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VENDOR "Tessarin")
# A reserved domain until the project has a contact address of its own.
set(CPACK_PACKAGE_CONTACT "Tessarin <tessarin@tessarin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Reconciles fiscal XML documents (NF-e, NFC-e, CF-e-SAT) with a Firebird database")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads a folder of NF-e/NFC-e and CF-e-SAT documents, takes each file's number,
series, access key and total, and looks the key up in the invoices booked in a
Firebird database. The window (tessarin) and the command line (tessarin-cli)
mark each document whose booked total matches to the last of four decimals.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/windows/quorvel.ini
                ${CMAKE_CURRENT_LIST_DIR}/windows/LEIA-ME.txt DESTINATION .)
  # What the programs load: the Qt DLLs they import, the platform and style
  # plugins in the folders Qt looks for beside the program, and the MinGW
  # runtime the Qt DLLs import. scripts/windows-test.sh checks that every
  # import is in the zip or is Windows' own.
  install(FILES ${TESSARIN_RUNTIME_DLLS} DESTINATION .)
  if(TESSARIN_GUI)
    install(FILES ${TESSARIN_QT_DLL_DIR}/Qt6Core.dll ${TESSARIN_QT_DLL_DIR}/Qt6Gui.dll
                  ${TESSARIN_QT_DLL_DIR}/Qt6Widgets.dll DESTINATION .)
    install(FILES ${TESSARIN_QT_PLUGIN_DIR}/platforms/qwindows.dll DESTINATION platforms)
    install(FILES ${TESSARIN_QT_PLUGIN_DIR}/styles/qwindowsvistastyle.dll DESTINATION styles)
  endif()
  # The DLLs come with their debugging symbols (libstdc++ alone 20 MB of them).
  install(CODE "set(strip \"${CMAKE_STRIP}\")")
  install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP AND strip)
      file(GLOB_RECURSE dlls "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/*.dll")
      foreach(dll ${dlls})
        execute_process(COMMAND ${strip} --strip-unneeded ${dll} COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()
  ]])
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tessarin-${PROJECT_VERSION}-windows-x64)
else()
  include(GNUInstallDirs)
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/tessarin)
  # Debian wants its changelog compressed the reproducible way.
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
                     COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\""
                             ${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${changelog}
                     DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog VERBATIM)
  add_custom_target(tessarin_changelog ALL DEPENDS ${changelog})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${changelog} DESTINATION ${doc})
  # The settings example goes to /etc for a /usr install (the package), to
  # PREFIX/etc for any other prefix: an install never writes outside it.
  install(CODE "set(exemplo \"${CMAKE_CURRENT_LIST_DIR}/quorvel.ini\")")
  install(CODE [[
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
      set(pasta /etc/tessarin)
    else()
      set(pasta ${CMAKE_INSTALL_PREFIX}/etc/tessarin)
    endif()
    file(INSTALL ${exemplo} DESTINATION ${pasta} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  ]])

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The Firebird client is loaded at run time, so shlibdeps cannot see it; nor
  # Qt's pt_BR catalogue, which the window loads for Qt's own buttons and dialogs.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, qt6-translations-l10n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/conffiles)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
endif()
include(CPack)
