# The core suite runs test web servers (cpp-httplib) on 127.0.0.1.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
target_link_libraries(test_core PRIVATE PkgConfig::HTTPLIB)
