# The fuzz targets: <name>_fuzz.cpp in fuzz/, seed corpus in fuzz/corpus/<name>/.
set(LEXIFORM_FUZZ_TARGETS line_reader word_record compile reader round_trip)
