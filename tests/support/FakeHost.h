// A scripted host for tests: records every request of the database and
// answers folder prompts from a queue (cancel when the queue is empty).
// A test gives it to a fresh session (FakeSession below, or its own
// TSession), so no state leaks from one test into the next.
#ifndef ORVANEL_FAKEHOST_H
#define ORVANEL_FAKEHOST_H

#include <deque>
#include <string>
#include <vector>

#include "Host.h"
#include "Session.h"

class FakeHost : public THost {
 public:
  struct Box {
    std::string caption, text;
  };
  struct Record {
    std::string function, text;
  };
  std::vector<Box> boxes;
  std::vector<Record> records;
  std::vector<std::string> pulses;
  std::vector<std::pair<int, std::string>> values;
  std::vector<std::string> prompts;  // messages of the folder prompts
  std::deque<std::string> folderAnswers;  // "" answers cancel
  int opened = 0, closed = 0;
  bool busy = false;
  // Cancel: dialogs opened with a Cancel button, the polls so far, and
  // the poll from which on the person "has pressed" Cancel (-1: never).
  int openedCancellable = 0;
  int polls = 0;
  int cancelAtPoll = -1;

  void MessageBox(const std::string& caption, const std::string& text) override { boxes.push_back({caption, text}); }
  void LogRecord(const std::string& function, const std::string& text) override { records.push_back({function, text}); }
  void BusyOpen() override {
    opened++;
    busy = true;
  }
  void BusyClose() override {
    closed++;
    busy = false;
  }
  void BusyOpenCancellable() override {
    openedCancellable++;
    BusyOpen();
  }
  bool CancelRequested() override { return cancelAtPoll >= 0 && ++polls > cancelAtPoll; }
  void BusyPulse(const std::string& message) override { pulses.push_back(message); }
  void BusyValue(int value, const std::string& message) override { values.push_back({value, message}); }
  bool ChooseFolder(const std::string& message, const std::string&, std::string& folder) override {
    prompts.push_back(message);
    if (folderAnswers.empty()) return false;
    folder = folderAnswers.front();
    folderAnswers.pop_front();
    return !folder.empty();
  }
};

// A fresh session with a scripted host, as a fixture member or a local.
struct FakeSession {
  FakeHost host;
  TSession session{&host};
};

#endif
