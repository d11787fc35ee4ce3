// Test helper: writes the arguments it was started with, NUL-separated, to $HB_PROBE_OUT, so a
// test can see exactly what a spawned program received.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* out = std::getenv("HB_PROBE_OUT");
  if (!out) return 2;
  std::FILE* f = std::fopen(out, "wb");
  if (!f) return 3;
  for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
  std::fclose(f);
  return 0;
}
