// TEnginePool: project engines lent between one loading thread and worker
// threads, for operations that load every instance of a dataset on the
// calling thread (the session is used there only) and work on each loaded
// engine on a worker thread of its own.
//
// Use: Take() a free engine (waiting while all are lent, calling report
// every 200 ms), load it, then Submit(engine, index) it to the workers or
// Give() it back; Drain() waits until every submitted engine was worked on.
// work(engine, index) runs on a worker thread; it may write only what
// belongs to index.  No engine is in two threads' hands at once.  The
// destructor waits for the workers (after Drain, they are idle).
#ifndef ORVANEL_ENGINEPOOL_H
#define ORVANEL_ENGINEPOOL_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CRCPSP;

class TEnginePool {
 public:
  using TWork = std::function<void(CRCPSP& engine, int index)>;

  // jobs worker threads (at least 1) and two engines per worker: one
  // worked on while the next one is loaded.
  TEnginePool(int jobs, TWork work);
  ~TEnginePool();
  TEnginePool(const TEnginePool&) = delete;
  TEnginePool& operator=(const TEnginePool&) = delete;

  CRCPSP* Take(const std::function<void()>& report);
  void Give(CRCPSP* engine);
  void Submit(CRCPSP* engine, int index);
  // Engines worked on so far.
  int Done();
  void Drain(const std::function<void()>& report);

 private:
  struct TJob {
    CRCPSP* engine = nullptr;
    int index = 0;
  };
  TWork work;
  std::vector<std::unique_ptr<CRCPSP>> owned;
  std::deque<CRCPSP*> free;
  std::deque<TJob> jobs;
  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  int submitted = 0, done = 0;

  void Work();
};

#endif
