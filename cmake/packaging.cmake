# Install rules, the Debian package, and the printer of the language
# reference's mnemonic table.
#
#   cmake --install build/default --prefix <dir>   bin/orvexasm, share/man/man1/orvexasm.1
#   cpack -G DEB   (in the build directory)       orvexasm_<version>_<arch>.deb

include(GNUInstallDirs)

install(TARGETS orvexasm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/orvexasm.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME orvexasm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "orvexasm developers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "orvexasm developers")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The C and C++ runtime libraries the program links: found by
# dpkg-shlibdeps where it is installed, else named by hand.
find_program(ORVEXASM_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORVEXASM_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The mnemonic table of docs/language.md is this program's output; test_docs
# fails when the document and the program disagree.
add_executable(print_mnemonics ${PROJECT_SOURCE_DIR}/tools/print_mnemonics.cpp)
target_link_libraries(print_mnemonics PRIVATE orvexasm_core)
if(TARGET test_docs)
  add_dependencies(test_docs print_mnemonics)
  target_compile_definitions(test_docs PRIVATE
    ORVEXASM_PRINT_MNEMONICS="$<TARGET_FILE:print_mnemonics>")
endif()
