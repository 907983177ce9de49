// Reading a value from a cached INI file, the program's hot path, and the cost of a reload.
// Inside an operation a read costs a lookup in the parsed copy; the first read of an operation
// adds the stat() that checks the file's identity.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/IniFileStore.h"

namespace {

constexpr int kSections = 40;
constexpr int kKeysPerSection = 50;  // 2,000 keys in all

std::string LargeFile(int generation) {
  std::string content;
  for (int s = 0; s < kSections; ++s) {
    content += "[Section" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < kKeysPerSection; ++k) {
      const int key = s * kKeysPerSection + k;
      content += "Key" + std::to_string(key) + " = value " + std::to_string(key) + " of " +
                 std::to_string(generation) + "\r\n";
    }
    content += "\r\n";
  }
  return content;
}

// A fresh folder for one benchmark run, removed with everything in it afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "IniStoreBenchXXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Replaces the file the way another program saving it would: a new file renamed over it.
void RewriteExternally(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".new";
  std::ofstream(temporary, std::ios::binary | std::ios::trunc) << content;
  std::rename(temporary.c_str(), path.c_str());
}

// A store whose clock runs an hour ahead: the file just written counts as settled, as the
// shipped database is, so its identity alone decides whether it is read again.
torvane::IniFileStore SettledStore() {
  return torvane::IniFileStore([] {
    timespec now = torvane::IniFileStore::SystemTime();
    now.tv_sec += 3600;
    return now;
  });
}

void BM_IniLoadValueInOperation(benchmark::State& state) {
  const ScratchFolder folder;
  const std::string path = folder.path() + "/data.ini";
  RewriteExternally(path, LargeFile(0));
  torvane::IniFileStore store = SettledStore();
  const torvane::IniOperation operation(store);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.Load(path).Value("section39", "KEY1998"));
  }
  if (!store.Load(path).Value("section39", "KEY1998")) state.SkipWithError("key not found");
}
BENCHMARK(BM_IniLoadValueInOperation);

// Every read the first of its operation: one identity check each.
void BM_IniLoadValueNewOperation(benchmark::State& state) {
  const ScratchFolder folder;
  const std::string path = folder.path() + "/data.ini";
  RewriteExternally(path, LargeFile(0));
  torvane::IniFileStore store = SettledStore();
  for (auto _ : state) {
    const torvane::IniOperation operation(store);
    benchmark::DoNotOptimize(store.Load(path).Value("section39", "KEY1998"));
  }
  if (store.DiskActivity().fileReads != 1) state.SkipWithError("the unchanged file was read again");
}
BENCHMARK(BM_IniLoadValueNewOperation);

// What a first read of an operation cannot go below: the one stat() it makes.
void BM_IniStatBaseline(benchmark::State& state) {
  const ScratchFolder folder;
  const std::string path = folder.path() + "/data.ini";
  RewriteExternally(path, LargeFile(0));
  struct stat info;
  for (auto _ : state)
    benchmark::DoNotOptimize(::stat(path.c_str(), &info));
}
BENCHMARK(BM_IniStatBaseline);

void BM_IniValueOnly(benchmark::State& state) {
  const torvane::IniDocument document = torvane::IniDocument::Parse(LargeFile(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(document.Value("section39", "KEY1998"));
}
BENCHMARK(BM_IniValueOnly);

void BM_IniParseOnly(benchmark::State& state) {
  const std::string content = LargeFile(0);
  for (auto _ : state)
    benchmark::DoNotOptimize(torvane::IniDocument::Parse(content));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(content.size()));
}
BENCHMARK(BM_IniParseOnly);

void BM_IniLoadValueAfterRewrite(benchmark::State& state) {
  const ScratchFolder folder;
  const std::string path = folder.path() + "/data.ini";
  const std::string contents[2] = {LargeFile(0), LargeFile(1)};
  RewriteExternally(path, contents[0]);
  torvane::IniFileStore store;
  int generation = 0;
  for (auto _ : state) {
    state.PauseTiming();
    generation ^= 1;
    RewriteExternally(path, contents[generation]);
    state.ResumeTiming();
    benchmark::DoNotOptimize(store.Load(path).Value("section39", "KEY1998"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(contents[0].size()));
}
BENCHMARK(BM_IniLoadValueAfterRewrite);

void BM_IniUpdateSetValue(benchmark::State& state) {
  const ScratchFolder folder;
  const std::string path = folder.path() + "/data.ini";
  RewriteExternally(path, LargeFile(0));
  torvane::IniFileStore store;
  int counter = 0;
  for (auto _ : state) {
    const std::string value = std::to_string(++counter);
    const bool written = store.Update(path, [&](torvane::IniDocument& document) {
      return document.SetValue("Section20", "Key1000", value);
    });
    if (!written) {
      state.SkipWithError("update failed");
      break;
    }
  }
}
BENCHMARK(BM_IniUpdateSetValue)->Unit(benchmark::kMicrosecond);

}  // namespace
