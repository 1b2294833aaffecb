# Included by every host-only area that uses the shared test helpers; the first one to ask
# adds the library.
if(NOT TARGET tavrune_test_support)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/tests/support)
endif()
