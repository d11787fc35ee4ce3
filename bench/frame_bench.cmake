# The painting screen on the software renderer: one painting frame, memory over reloads and
# the picture file's save (see README.md for the command and the budgets).
add_executable(frame_bench frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE hb_app hb_scenes hb_menu hb_state
                      benchmark::benchmark benchmark::benchmark_main hb_warnings)
target_compile_definitions(frame_bench PRIVATE HB_BENCH_ASSET_DIR="${HB_ASSET_DIR}")
if(TARGET hb_assets)
  add_dependencies(frame_bench hb_assets)
endif()
