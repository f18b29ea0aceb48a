# cmake -DZIP=... -DDESTINATION=... -P unpack_zip.cmake: unpacks the portable
# zip into an empty folder, as a user does.
file(REMOVE_RECURSE ${DESTINATION})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${DESTINATION})
