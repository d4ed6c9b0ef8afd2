# The Ansible collection sorrel.ftpd (ansible/ansible_collections/sorrel/ftpd), built into
# its tarball by ansible-galaxy and shipped in the package beside the tools it drives.
set(FTPD_COLLECTION_SOURCE ${PROJECT_SOURCE_DIR}/ansible/ansible_collections/sorrel/ftpd)
set(FTPD_COLLECTION_BUILD ${PROJECT_BINARY_DIR}/ansible)
file(STRINGS ${FTPD_COLLECTION_SOURCE}/galaxy.yml collection_version REGEX "^version:")
string(REGEX REPLACE "^version: *" "" FTPD_COLLECTION_VERSION "${collection_version}")
set(FTPD_COLLECTION_TARBALL
    ${FTPD_COLLECTION_BUILD}/sorrel-ftpd-${FTPD_COLLECTION_VERSION}.tar.gz)

find_program(FTPD_ANSIBLE_GALAXY ansible-galaxy)
if(NOT FTPD_ANSIBLE_GALAXY)
  message(STATUS "ansible-galaxy not found: the Ansible collection is neither built nor packaged")
  return()
endif()

file(GLOB_RECURSE collection_files CONFIGURE_DEPENDS ${FTPD_COLLECTION_SOURCE}/*)
list(FILTER collection_files EXCLUDE REGEX "/__pycache__/|\\.pyc$")
# ansible-galaxy stamps the gzip header with the time of the build; the packaged tarball
# is compressed anew without it, so that the same sources give the same bytes.
set(galaxy_output ${FTPD_COLLECTION_BUILD}/galaxy)
add_custom_command(OUTPUT ${FTPD_COLLECTION_TARBALL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${galaxy_output}
  COMMAND ${FTPD_ANSIBLE_GALAXY} collection build ${FTPD_COLLECTION_SOURCE}
          --output-path ${galaxy_output} --force
  COMMAND sh -c "gzip -dc \"$1\" | gzip -n -9 > \"$2\"" sh
          ${galaxy_output}/sorrel-ftpd-${FTPD_COLLECTION_VERSION}.tar.gz ${FTPD_COLLECTION_TARBALL}
  DEPENDS ${collection_files}
  COMMENT "Building the Ansible collection sorrel.ftpd"
  VERBATIM)
add_custom_target(ansible_collection ALL DEPENDS ${FTPD_COLLECTION_TARBALL})
install(FILES ${FTPD_COLLECTION_TARBALL}
        DESTINATION share/ftpd-tools/ansible COMPONENT runtime)
