// TEnginePool: engines lent between the loading thread and the workers.
#include "EnginePool.h"

#include <chrono>

#include "rcpsp/CRCPSP.h"

// Two engines per worker let the calling thread load the next instances while the workers are
// busy: 4 jobs make 8 engines. Threads start last, once the engines exist. In here jobs is the
// parameter, not the queue.
TEnginePool::TEnginePool(int jobs, TWork work) : work(std::move(work)) {
  if (jobs < 1) jobs = 1;
  for (int k = 0; k < 2 * jobs; k++) {
    owned.emplace_back(new CRCPSP);
    free.push_back(owned.back().get());
  }
  for (int k = 0; k < jobs; k++) workers.emplace_back([this] { Work(); });
}

TEnginePool::~TEnginePool() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    changed.notify_all();
  }
  for (std::thread& worker : workers) worker.join();
}

// The lock is released around report because the callback may call Done, which takes the same
// mutex. The list is tested again afterwards.
CRCPSP* TEnginePool::Take(const std::function<void()>& report) {
  std::unique_lock<std::mutex> lock(mutex);
  while (free.empty()) {
    changed.wait_for(lock, std::chrono::milliseconds(200));
    lock.unlock();
    report();
    lock.lock();
  }
  CRCPSP* engine = free.front();
  free.pop_front();
  return engine;
}

void TEnginePool::Give(CRCPSP* engine) {
  std::lock_guard<std::mutex> lock(mutex);
  free.push_back(engine);
  changed.notify_all();
}

void TEnginePool::Submit(CRCPSP* engine, int index) {
  std::lock_guard<std::mutex> lock(mutex);
  jobs.push_back({engine, index});
  submitted++;
  changed.notify_all();
}

int TEnginePool::Done() {
  std::lock_guard<std::mutex> lock(mutex);
  return done;
}

void TEnginePool::Drain(const std::function<void()>& report) {
  std::unique_lock<std::mutex> lock(mutex);
  while (done < submitted) {
    changed.wait_for(lock, std::chrono::milliseconds(200));
    lock.unlock();
    report();
    lock.lock();
  }
}

void TEnginePool::Work() {
  for (;;) {
    TJob job;
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return !jobs.empty() || finished; });
      // The queue is tested before the end of the pool, so jobs still waiting are run even after
      // the destructor has set finished.
      if (jobs.empty()) return;
      job = jobs.front();
      jobs.pop_front();
    }
    // Runs without the lock, so that workers compute side by side.
    work(*job.engine, job.index);
    std::lock_guard<std::mutex> lock(mutex);
    // Counted only after the work, under the mutex Drain takes, so a caller back from Drain sees
    // the finished results.
    done++;
    free.push_back(job.engine);
    changed.notify_all();
  }
}
