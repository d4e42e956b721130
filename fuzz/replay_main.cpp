// Runs a fuzz target without libFuzzer: every file of the seed folder given
// as the first argument, then a bounded, reproducible run of inputs made by
// mutating those seeds and by pure noise. A crash or hang fails the test.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Links with a target that defines this function and calls it in one process: the seeds go in
// unchanged first, then main builds further inputs from them through Mutate. Targets report a
// broken promise by aborting, so the closing line of output appears only when no input did.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// A null or missing folder gives no seeds, not an error; main then runs on noise alone.
std::vector<Bytes> ReadSeeds(const char* folder) {
  std::vector<Bytes> seeds;
  std::error_code ec;
  if (folder == nullptr || !std::filesystem::is_directory(folder, ec)) return seeds;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

Bytes Mutate(const Bytes& seed, std::mt19937& random) {
  Bytes out = seed;
  const int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits; ++i) {
    const auto choice = random() % 4;
    // An empty input can only take an insertion: overwriting or erasing would take a remainder by
    // zero.
    if (out.empty() || choice == 0) {
      out.insert(out.begin() + (out.empty() ? 0 : random() % out.size()),
                 static_cast<std::uint8_t>(random()));
    } else if (choice == 1) {
      out[random() % out.size()] = static_cast<std::uint8_t>(random());
    } else if (choice == 2) {
      out.erase(out.begin() + random() % out.size());
    } else {
      // Only shortens: 10 bytes become 0 to 10.
      out.resize(random() % (out.size() + 1));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const auto seeds = ReadSeeds(argc > 1 ? argv[1] : nullptr);
  for (const auto& seed : seeds) LLVMFuzzerTestOneInput(seed.data(), seed.size());

  std::mt19937 random(20261220);
  // Checked between runs only, so it bounds slow targets but cannot interrupt a call that hangs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int runs = 0;
  for (; runs < 20000 && std::chrono::steady_clock::now() < deadline; ++runs) {
    Bytes input;
    // Runs 0, 4, 8 and so on are noise of 0 to 511 bytes; the others mutate a seed if there is
    // one.
    if (!seeds.empty() && runs % 4 != 0) {
      input = Mutate(seeds[random() % seeds.size()], random);
    } else {
      input.resize(random() % 512);
      std::generate(input.begin(), input.end(),
                    [&] { return static_cast<std::uint8_t>(random()); });
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("replayed %zu seeds and %d generated inputs\n", seeds.size(), runs);
  return 0;
}
