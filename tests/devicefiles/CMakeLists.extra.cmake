# The update files are read back through Netflasher's own reader of the
# update parameter file (the programs share files, not code).
target_link_libraries(test_devicefiles PRIVATE tx_netflasher)
