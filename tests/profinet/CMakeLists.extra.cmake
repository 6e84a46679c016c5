# Decodes every real device description of the shared corpus folder (the
# environment variable TESSRIX_GSDML_CORPUS names another folder) and compares
# the decoded element counts with the file's own.
add_test(NAME gsdml_corpus COMMAND test_profinet --gtest_filter=GsdmlCorpus.*)
set_tests_properties(gsdml_corpus PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  TIMEOUT 300)
