#include "host/lib/platform/debug_channel.h"

#include <mutex>

namespace zrk::host {

namespace {

struct Channel {
  std::mutex lock;
  std::vector<std::string> messages;
  std::function<void(const std::string &)> observer;
};

Channel &TheChannel() {
  static Channel channel;
  return channel;
}

}  // namespace

void ReceiveDebugMessage(const char *text) {
  Channel &channel = TheChannel();
  const std::lock_guard<std::mutex> hold(channel.lock);
  channel.messages.emplace_back(text != nullptr ? text : "");
  if (channel.observer) channel.observer(channel.messages.back());
}

std::vector<std::string> DebugMessages() {
  Channel &channel = TheChannel();
  const std::lock_guard<std::mutex> hold(channel.lock);
  return channel.messages;
}

void ClearDebugMessages() {
  Channel &channel = TheChannel();
  const std::lock_guard<std::mutex> hold(channel.lock);
  channel.messages.clear();
}

void SetDebugMessageObserver(std::function<void(const std::string &)> observer) {
  Channel &channel = TheChannel();
  const std::lock_guard<std::mutex> hold(channel.lock);
  channel.observer = std::move(observer);
}

}  // namespace zrk::host
