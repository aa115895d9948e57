#pragma once
// A real HTTP server on a free loopback port for tests, running on its own thread.
//
//   LocalHttpServer srv;
//   srv.server().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
//   srv.Start();
//   auto url = srv.url("/x");
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace glyph_test {

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { Stop(); }

    httplib::Server& server() { return svr_; }

    // Binds a free port on 127.0.0.1 and serves on a thread of its own.
    void Start() {
        // One request per connection, so stopping never waits out an idle kept-alive client.
        svr_.set_keep_alive_max_count(1);
        port_ = svr_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        while (!svr_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        stopping_ = true;
        if (thread_.joinable()) {
            svr_.stop();
            thread_.join();
        }
    }
    // Handlers that wait use this to end early when the server goes.
    bool stopping() const { return stopping_; }
    // Sleeps up to ms milliseconds, less when the server stops.
    void Nap(int ms) const {
        for (int i = 0; i < ms && !stopping_; i += 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server svr_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
};

}  // namespace glyph_test
