// Runs a fuzz target over the files (or folders of files) given, for builds
// without libFuzzer: the corpus becomes a regression test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void Ejecuta(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<char> datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(datos.data()), datos.size());
}

int main(int argc, char** argv) {
  int n = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file()) {
          Ejecuta(e.path());
          ++n;
        }
    } else {
      Ejecuta(p);
      ++n;
    }
  }
  std::printf("%d entradas sin fallo\n", n);
  return 0;
}
