#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {

/// A one-thread HTTP server on 127.0.0.1 for download tests. It answers one request per
/// connection from a table of routes (path without the query -> answer), 404 for the rest,
/// stops by itself after 20 seconds and when destroyed. "/slow" sends its headers and a byte,
/// then holds the connection for 3 seconds or until the client hangs up.
class TinyHttpServer {
 public:
  using Clock = std::chrono::steady_clock;

  TinyHttpServer() {
    // A proxy set in the environment must not take the loopback requests elsewhere.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TinyHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  TinyHttpServer(const TinyHttpServer&) = delete;
  TinyHttpServer& operator=(const TinyHttpServer&) = delete;

  /// `body` with status 200 (and a length header unless `sized` is false).
  void Route(const std::string& path, std::string body, bool sized = true) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::string("HTTP/1.1 200 OK\r\n") +
                    (sized ? "Content-Length: " + std::to_string(body.size()) + "\r\n" : "") +
                    "Connection: close\r\n\r\n" + body;
  }
  /// A whole raw answer, status line and headers included.
  void RouteRaw(const std::string& path, std::string answer) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(answer);
  }

  std::string Url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
  }
  int requests() const { return requests_; }
  /// The request targets (path and query) in arrival order.
  std::vector<std::string> targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }

 private:
  void Serve() {
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (!stop_ && Clock::now() < giveUp) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0)
        continue;
      const int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0)
        continue;
      ++requests_;
      Answer(client, ReadTarget(client));
      ::close(client);
    }
  }

  static std::string ReadTarget(int client) {
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0)
        break;
      const ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0)
        break;
      head.append(buf, static_cast<size_t>(n));
    }
    const size_t start = head.find(' ');
    const size_t end = head.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos)
      return {};
    return head.substr(start + 1, end - start - 1);
  }

  static void Send(int client, const std::string& data) {
    ::send(client, data.data(), data.size(), MSG_NOSIGNAL);
  }

  void Answer(int client, const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    std::string answer;
    {
      std::lock_guard lock(mutex_);
      targets_.push_back(target);
      if (const auto it = routes_.find(path); it != routes_.end())
        answer = it->second;
    }
    if (path == "/slow") {
      Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nx");
      const auto until = Clock::now() + std::chrono::seconds(3);
      while (!stop_ && Clock::now() < until) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
          char c;
          if (::recv(client, &c, 1, 0) <= 0)
            break;  // the client has hung up
        }
      }
      return;
    }
    if (answer.empty())
      answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    Send(client, answer);
  }

  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::map<std::string, std::string> routes_;
  std::vector<std::string> targets_;
};

}  // namespace eng::test
