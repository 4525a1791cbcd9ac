#include "host/lib/platform/debug_channel.h"

#include <mutex>

namespace zrk::host {

namespace {

struct Channel {
  std::mutex lock;
  std::vector<std::string> messages;
  std::function<void(const std::string &)> observer;
  bool keep = true;
};

Channel &TheChannel() {
  static Channel channel;
  return channel;
}

}  // namespace

void ReceiveDebugMessage(const char *text) {
  Channel &channel = TheChannel();
  const std::lock_guard<std::mutex> hold(channel.lock);
  const char *message = text != nullptr ? text : "";
  if (!channel.keep) {
    if (channel.observer) channel.observer(message);
    return;
  }
  channel.messages.emplace_back(message);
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

void KeepDebugMessages(bool keep) {
  Channel &channel = TheChannel();
  const std::lock_guard<std::mutex> hold(channel.lock);
  channel.keep = keep;
  if (!keep) channel.messages.clear();
}

void SetDebugMessageObserver(std::function<void(const std::string &)> observer) {
  Channel &channel = TheChannel();
  const std::lock_guard<std::mutex> hold(channel.lock);
  channel.observer = std::move(observer);
}

}  // namespace zrk::host
