// The kept threads: every run once with the bounds EmPartes gives it, on
// several threads, call after call, and the earliest run's failure.
#include "run/GrupoDeThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "xml/EmPartes.h"

namespace {

using run::TGrupoDeThreads;
using Runs = std::set<std::tuple<std::size_t, std::size_t, std::size_t>>;

// Gathers each run as (index, start, end). The callback may run on several threads at once, hence
// the lock, and a set makes the order of finishing irrelevant. An identical run done twice fails
// at the insert; one with wrong bounds shows up when the sets are compared.
Runs RunsDe(auto&& emPartes, std::size_t n, std::size_t partes) {
  std::mutex m;
  Runs r;
  emPartes(n, partes, [&](std::size_t p, std::size_t inicio, std::size_t fim) {
    std::lock_guard t(m);
    EXPECT_TRUE(r.emplace(p, inicio, fim).second) << "run " << p << " done twice";
  });
  return r;
}

TEST(GrupoDeThreads, EveryCallGivesTheRunsOfEmPartes) {
  TGrupoDeThreads grupo(4);
  // Includes no items at all, and more runs than items (5 in 8, 7 in 64).
  const std::pair<std::size_t, std::size_t> casos[] = {{0, 0},  {0, 3},    {1, 1},  {5, 8},
                                                       {10, 3}, {1000, 7}, {7, 64}, {16384, 64}};
  // Repeated on the same group, so threads kept from one call must serve the next.
  for (int vez = 0; vez < 3; ++vez) {
    for (auto [n, partes] : casos) {
      SCOPED_TRACE(std::to_string(n) + " items, " + std::to_string(partes) + " runs");
      auto doGrupo = [&](std::size_t a, std::size_t b, auto&& f) { grupo.EmPartes(a, b, f); };
      auto simples = [](std::size_t a, std::size_t b, auto&& f) { EmPartes(a, b, f); };
      EXPECT_EQ(RunsDe(doGrupo, n, partes), RunsDe(simples, n, partes));
    }
  }
}

TEST(GrupoDeThreads, RunsGoToTheKeptThreadsAndTheCaller) {
  TGrupoDeThreads grupo(4);
  std::mutex m;
  std::set<std::thread::id> threads;
  grupo.EmPartes(40, 40, [&](std::size_t, std::size_t, std::size_t) {
    // Sleeping before taking the lock lets runs overlap and keeps one thread from finishing all 40
    // before another wakes.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard t(m);
    threads.insert(std::this_thread::get_id());
  });
  EXPECT_GT(threads.size(), 1u);
  // The caller counts among the 4.
  EXPECT_LE(threads.size(), 4u);
}

TEST(GrupoDeThreads, RethrowsTheEarliestFailingRunAfterEveryRunEnded) {
  TGrupoDeThreads grupo(3);
  std::atomic<int> feitas{0};
  try {
    grupo.EmPartes(12, 12, [&](std::size_t p, std::size_t, std::size_t) {
      // Counted before the throw, so the failing runs 4 and 9 are included in the 12.
      ++feitas;
      if (p == 9 || p == 4) throw std::runtime_error("run " + std::to_string(p));
    });
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    // Run 4 is reported even if run 9 threw first: the index decides, not the time.
    EXPECT_STREQ(e.what(), "run 4");
  }
  EXPECT_EQ(feitas.load(), 12);
  // and the group goes on working
  EXPECT_EQ(RunsDe([&](std::size_t a, std::size_t b, auto&& f) { grupo.EmPartes(a, b, f); }, 6, 2),
            (Runs{{0, 0, 3}, {1, 3, 6}}));
}

TEST(GrupoDeThreads, OneThreadDoesEveryRunOnTheCaller) {
  TGrupoDeThreads grupo(1);
  const auto chamador = std::this_thread::get_id();
  // A plain int is enough because every run stays on the calling thread.
  int runs = 0;
  grupo.EmPartes(9, 3, [&](std::size_t, std::size_t, std::size_t) {
    EXPECT_EQ(std::this_thread::get_id(), chamador);
    ++runs;
  });
  EXPECT_EQ(runs, 3);
}

}  // namespace
