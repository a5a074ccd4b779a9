// The reading pool: results in list order whatever the threads, failures at
// their own position, bounded read-ahead, and a stop that discards the rest.
#include "run/LeituraParalela.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using run::TLeituraParalela;

// Item i reads as i * i; items in `falhas` throw naming themselves. Uneven
// delays make workers finish out of order.
struct Leitura {
  std::set<std::size_t> falhas;
  std::atomic<std::size_t> lidos{0};
  std::size_t operator()(std::size_t, std::size_t i) {
    ++lidos;
    if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (falhas.count(i)) throw std::runtime_error("falha " + std::to_string(i));
    return i * i;
  }
};

// What consuming every item gives: values, or "!message" for failures.
std::vector<std::string> Consumir(TLeituraParalela<std::size_t>& leitura) {
  std::vector<std::string> r;
  while (!leitura.Fim()) {
    try {
      r.push_back(std::to_string(leitura.Proximo()));
    } catch (const std::runtime_error& e) {
      r.push_back(std::string("!") + e.what());
    }
  }
  return r;
}

TEST(LeituraParalela, EveryThreadCountGivesTheResultsOfReadingInOrder) {
  Leitura sequencial{{7, 8, 30}};
  std::vector<std::string> esperado;
  for (std::size_t i = 0; i < 40; ++i) {
    try {
      esperado.push_back(std::to_string(sequencial(0, i)));
    } catch (const std::runtime_error& e) {
      esperado.push_back(std::string("!") + e.what());
    }
  }
  for (unsigned threads : {0u, 1u, 2u, 3u, 8u, 64u}) {
    SCOPED_TRACE(threads);
    Leitura l{{7, 8, 30}};
    TLeituraParalela<std::size_t> leitura(40, threads, std::ref(l));
    EXPECT_EQ(Consumir(leitura), esperado);
    EXPECT_EQ(l.lidos, 40u);
    EXPECT_THROW(leitura.Proximo(), std::out_of_range);
  }
}

TEST(LeituraParalela, OneThreadReadsOnTheCallingThreadWhenAsked) {
  const auto chamador = std::this_thread::get_id();
  std::vector<std::size_t> ordem;
  TLeituraParalela<int> leitura(5, 1, [&](std::size_t trabalhador, std::size_t i) {
    EXPECT_EQ(trabalhador, 0u);
    EXPECT_EQ(std::this_thread::get_id(), chamador);
    ordem.push_back(i);
    return 0;
  });
  EXPECT_TRUE(ordem.empty());  // nothing read before it is asked for
  leitura.Proximo();
  leitura.Proximo();
  EXPECT_EQ(ordem, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(leitura.Posicao(), 2u);
}

// Readers 0 .. threads-2 are the workers; the consumer, which reads while
// the item it needs is not ready, is the last one.
TEST(LeituraParalela, EachReaderReadsOnOneThreadAndTheLastIsTheConsumer) {
  std::mutex m;
  std::vector<std::set<std::thread::id>> threadsDoLeitor(3);
  TLeituraParalela<int> leitura(3000, 3, [&](std::size_t leitor, std::size_t) {
    std::lock_guard t(m);
    threadsDoLeitor.at(leitor).insert(std::this_thread::get_id());
    return 0;
  });
  while (!leitura.Fim()) leitura.Proximo();
  const auto consumidor = std::this_thread::get_id();
  std::set<std::thread::id> trabalhadores;
  for (std::size_t leitor = 0; leitor < 2; ++leitor) {
    EXPECT_LE(threadsDoLeitor[leitor].size(), 1u);
    EXPECT_FALSE(threadsDoLeitor[leitor].count(consumidor));
    trabalhadores.insert(threadsDoLeitor[leitor].begin(), threadsDoLeitor[leitor].end());
  }
  for (const auto& id : threadsDoLeitor[2]) EXPECT_EQ(id, consumidor);
  EXPECT_EQ(trabalhadores.size(), threadsDoLeitor[0].size() + threadsDoLeitor[1].size());
}

// With one worker that is slow, the consumer reads most items itself rather
// than wait for them.
TEST(LeituraParalela, TheConsumerReadsRatherThanWait) {
  const auto consumidor = std::this_thread::get_id();
  std::atomic<std::size_t> doConsumidor{0};
  TLeituraParalela<int> leitura(200, 2, [&](std::size_t, std::size_t) {
    if (std::this_thread::get_id() == consumidor)
      ++doConsumidor;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 0;
  });
  while (!leitura.Fim()) leitura.Proximo();
  EXPECT_GT(doConsumidor.load(), 100u);
}

TEST(LeituraParalela, ReadsNoMoreThanAFewItemsPerThreadAhead) {
  constexpr unsigned kThreads = 3;
  constexpr std::size_t kAdiante = 2;
  std::atomic<std::size_t> maior{0};
  TLeituraParalela<int> leitura(
      1000, kThreads,
      [&](std::size_t, std::size_t i) {
        for (std::size_t m = maior; i > m && !maior.compare_exchange_weak(m, i);) {
        }
        return 0;
      },
      kAdiante);
  for (std::size_t consumidos = 0; consumidos < 20; ++consumidos) {
    // Let the workers run as far as they may before each item is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_LT(maior.load(), consumidos + kThreads * kAdiante) << consumidos;
    leitura.Proximo();
  }
  EXPECT_GE(maior.load(), 20u);  // the workers did read ahead
}

// While the consumer is busy before its first item (the books loading), the
// workers fill the whole minimum window, and no more; the items still come
// in order.
TEST(LeituraParalela, AMinimumWindowIsFilledWhileTheConsumerIsBusy) {
  constexpr std::size_t kMinimo = 500;
  std::atomic<std::size_t> lidos{0};
  TLeituraParalela<std::size_t> leitura(
      2000, 3,
      [&](std::size_t, std::size_t i) {
        ++lidos;
        return i * 7;
      },
      2, kMinimo);
  for (int espera = 0; espera < 5000 && lidos < kMinimo; ++espera)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(lidos.load(), kMinimo);
  for (std::size_t i = 0; i < 2000; ++i) ASSERT_EQ(leitura.Proximo(), i * 7) << i;
  EXPECT_TRUE(leitura.Fim());
}

TEST(LeituraParalela, StoppingEarlyDiscardsWhatWasReadAheadAndWaitsForTheWorkers) {
  std::atomic<int> emLeitura{0};
  std::atomic<std::size_t> lidos{0};
  {
    TLeituraParalela<int> leitura(100000, 4, [&](std::size_t, std::size_t) {
      ++emLeitura;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      ++lidos;
      --emLeitura;
      return 1;
    });
    EXPECT_EQ(leitura.Proximo(), 1);
  }
  EXPECT_EQ(emLeitura, 0);  // no reading outlives the pool
  EXPECT_LT(lidos.load(), 100u);
}

// While the consumer does a long first step, a limit keeps some workers
// waiting; raised, they read again. The results stay in list order.
TEST(LeituraParalela, LimitedWorkersReadNoMoreAtOnceUntilTheLimitIsRaised) {
  constexpr unsigned kThreads = 5;  // 4 workers and the consumer
  constexpr std::size_t kItens = 200;
  const auto consumidor = std::this_thread::get_id();
  std::atomic<int> emLeitura{0}, maior{0};
  std::atomic<bool> medindo{false}, solto{false};
  std::mutex m;
  std::set<std::size_t> leitoresDepois;
  TLeituraParalela<std::size_t> leitura(
      kItens, kThreads,
      [&](std::size_t leitor, std::size_t i) {
        if (std::this_thread::get_id() == consumidor) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
          const int agora = ++emLeitura;
          if (medindo && !solto)
            for (int v = maior; agora > v && !maior.compare_exchange_weak(v, agora);) {
            }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          --emLeitura;
          if (solto) {
            std::lock_guard t(m);
            leitoresDepois.insert(leitor);
          }
        }
        return i;
      },
      8, kItens);
  // The consumer's own step. Workers may have started before the limit:
  // their items end well within the first 10 ms.
  leitura.LimitarTrabalhadores(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  medindo = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  solto = true;
  leitura.LimitarTrabalhadores(kThreads);
  for (std::size_t i = 0; i < kItens; ++i) ASSERT_EQ(leitura.Proximo(), i);
  EXPECT_LE(maior.load(), 2);
  EXPECT_GE(maior.load(), 1);
  EXPECT_GT(leitoresDepois.size(), 2u);
}

TEST(LeituraParalela, ThreadCountZeroMeansEveryCoreAndIsCapped) {
  EXPECT_EQ(run::ThreadsEfetivas(0), run::NucleosDaMaquina());
  EXPECT_GE(run::NucleosDaMaquina(), 1u);
  EXPECT_EQ(run::ThreadsEfetivas(1), 1u);
  EXPECT_EQ(run::ThreadsEfetivas(3), 3u);
  EXPECT_EQ(run::ThreadsEfetivas(9999), run::kMaximoThreads);
}

TEST(LeituraParalela, EmptyListHasNoItem) {
  TLeituraParalela<int> leitura(0, 4, [](std::size_t, std::size_t) -> int {
    ADD_FAILURE() << "read an item of an empty list";
    return 0;
  });
  EXPECT_TRUE(leitura.Fim());
  EXPECT_THROW(leitura.Proximo(), std::out_of_range);
}

}  // namespace
