# The Debian package of everything installed: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VENDOR "Tessarin")
set(CPACK_PACKAGE_CONTACT "Tessarin <tessarin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Reconciles fiscal XML documents (NF-e, NFC-e, CF-e-SAT) with a Firebird database")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The Firebird client is loaded at run time, so shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2")
include(CPack)
