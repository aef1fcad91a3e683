# One version for every deliverable: the VERSION file, and the commit the
# build comes from. RS_VERSION is read when configuring; Version.h is written
# at build time and rewritten only when the version or the commit changed, so
# a new commit relinks the programs but recompiles nothing else.
file(STRINGS ${PROJECT_SOURCE_DIR}/VERSION RS_VERSION LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/VERSION)
if(NOT RS_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "VERSION must hold four numbers such as 1.0.0.0, not '${RS_VERSION}'")
endif()

set(RS_VERSION_FOLDER ${CMAKE_BINARY_DIR}/version)
set(RS_VERSION_HEADER ${RS_VERSION_FOLDER}/Version.h)
add_custom_target(rs_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DVERSION=${RS_VERSION}
          -DTEMPLATE=${PROJECT_SOURCE_DIR}/cmake/Version.h.in -DOUTPUT=${RS_VERSION_HEADER}
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteVersion.cmake
  BYPRODUCTS ${RS_VERSION_HEADER}
  COMMENT "Version ${RS_VERSION} and the commit")

# rs_use_version(TARGET SCRIPT): the resource script SCRIPT of TARGET
# includes VersionInfo.rc (after defining what it asks for).
function(rs_use_version target script)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake ${RS_VERSION_FOLDER})
  set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS
    ${RS_VERSION_HEADER} ${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc)
  add_dependencies(${target} rs_version)
endfunction()
