# External libraries. libharu, SOCI and cgicc ship no CMake files: find them by hand.
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(CURL REQUIRED)
find_package(qpdf REQUIRED)

find_path(HPDF_INCLUDE_DIR hpdf.h REQUIRED)
find_library(HPDF_LIBRARY hpdf REQUIRED)
add_library(vw_ext_hpdf INTERFACE)
target_include_directories(vw_ext_hpdf INTERFACE ${HPDF_INCLUDE_DIR})
target_link_libraries(vw_ext_hpdf INTERFACE ${HPDF_LIBRARY})

find_path(SOCI_INCLUDE_DIR soci/soci.h REQUIRED)
find_library(SOCI_CORE_LIBRARY soci_core REQUIRED)
find_library(SOCI_SQLITE3_LIBRARY soci_sqlite3 REQUIRED)
find_library(SOCI_POSTGRESQL_LIBRARY soci_postgresql REQUIRED)
find_library(SOCI_ODBC_LIBRARY soci_odbc REQUIRED)
add_library(vw_ext_soci INTERFACE)
target_include_directories(vw_ext_soci INTERFACE ${SOCI_INCLUDE_DIR})
# The backends are loaded by name at run time; linking them keeps them at hand.
target_link_libraries(vw_ext_soci INTERFACE ${SOCI_CORE_LIBRARY} ${SOCI_SQLITE3_LIBRARY}
  ${SOCI_POSTGRESQL_LIBRARY} ${SOCI_ODBC_LIBRARY} ${CMAKE_DL_LIBS})

find_path(CGICC_INCLUDE_DIR cgicc/Cgicc.h REQUIRED)
find_library(CGICC_LIBRARY cgicc REQUIRED)
add_library(vw_ext_cgicc INTERFACE)
target_include_directories(vw_ext_cgicc INTERFACE ${CGICC_INCLUDE_DIR})
target_link_libraries(vw_ext_cgicc INTERFACE ${CGICC_LIBRARY})

find_path(GD_INCLUDE_DIR gd.h REQUIRED)
find_library(GD_LIBRARY gd REQUIRED)
add_library(vw_ext_gd INTERFACE)
target_include_directories(vw_ext_gd INTERFACE ${GD_INCLUDE_DIR})
target_link_libraries(vw_ext_gd INTERFACE ${GD_LIBRARY})

find_path(LDAP_INCLUDE_DIR ldap.h REQUIRED)
find_library(LDAP_LIBRARY ldap REQUIRED)
find_library(LBER_LIBRARY lber REQUIRED)
add_library(vw_ext_ldap INTERFACE)
target_include_directories(vw_ext_ldap INTERFACE ${LDAP_INCLUDE_DIR})
target_link_libraries(vw_ext_ldap INTERFACE ${LDAP_LIBRARY} ${LBER_LIBRARY})
