# GetCountry and SimpleHttp run against a real local HTTP server (cpp-httplib).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(test_${tname} PRIVATE PkgConfig::HTTPLIB)
