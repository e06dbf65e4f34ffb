// Waiting for an event a test can see (a file that appears, a process
// that has a file open, a flag another thread sets) instead of sleeping for
// a time and hoping: WaitUntil polls the condition and answers as soon as
// it holds.  The limit only keeps a broken program from hanging the test;
// it is no measure of speed.
#ifndef ORVANEL_WAITFOR_H
#define ORVANEL_WAITFOR_H

#include <chrono>
#include <dirent.h>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

inline bool WaitUntil(const std::function<bool()>& condition, double limitSeconds = 120) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (condition()) return true;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limitSeconds) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The processes other than this one that have path open (as /proc shows
// their descriptors).
inline int OtherProcessesWithOpen(const std::string& path) {
  std::set<std::string> holders;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  const std::string self = std::to_string(getpid());
  while (dirent* process = readdir(proc)) {
    const std::string pid = process->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    const std::string fds = "/proc/" + pid + "/fd";
    DIR* dir = opendir(fds.c_str());
    if (dir == nullptr) continue;
    while (dirent* fd = readdir(dir)) {
      char target[4096];
      const ssize_t length = readlink((fds + "/" + fd->d_name).c_str(), target, sizeof target - 1);
      if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == path) holders.insert(pid);
    }
    closedir(dir);
  }
  closedir(proc);
  return static_cast<int>(holders.size());
}

#endif
