# The menu's first start: 106 thumbnails decoded by the file-request workers, against the bare
# decodes of the same files (see README.md for the command and the budget).
add_executable(menu_bench menu_bench.cpp)
target_link_libraries(menu_bench PRIVATE hb_scenes benchmark::benchmark benchmark::benchmark_main hb_warnings)
target_compile_definitions(menu_bench PRIVATE HB_BENCH_ASSET_DIR="${HB_ASSET_DIR}")
