// Servers for the client tests, all on loopback and an ephemeral port: a real HTTP server
// (handlers per test) and raw sockets that misbehave — reset the connection, answer garbage,
// or accept and never answer (a black hole).
#pragma once
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Web.h"

struct FakeHttp {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    void Start() {
        server.set_keep_alive_max_count(1); // one request a connection: stopping never waits
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeHttp() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
};

// What a raw server does with each connection it accepts.
enum class RawMode { Reset, Garbage, BlackHole };

struct RawServer {
    int fd = -1, port = 0;
    RawMode mode;
    std::atomic<bool> stop{false};
    std::thread thread;
    std::vector<int> held; // black-hole connections kept open
    explicit RawServer(RawMode m) : mode(m) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        timeval tv{0, 100000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        thread = std::thread([this] { Run(); });
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    void Run() {
        while (!stop) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0) continue;
            char buf[2048];
            if (mode != RawMode::BlackHole) (void)::recv(c, buf, sizeof buf, 0);
            if (mode == RawMode::Reset) {
                linger l{1, 0}; // close with RST
                ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                ::close(c);
            } else if (mode == RawMode::Garbage) {
                const char junk[] = "\x01\x02 not http at all \xff\xfe\r\n\r\n";
                (void)::send(c, junk, sizeof junk - 1, MSG_NOSIGNAL);
                ::close(c);
            } else {
                held.push_back(c);
            }
        }
    }
    ~RawServer() {
        stop = true;
        thread.join();
        for (int c : held) ::close(c);
        ::close(fd);
    }
};

// Steps the engine (and so the client's Poll) until `done` holds or `frames` pass; each
// frame lets the worker thread run a little. Returns the frames taken.
inline int StepUntil(zs::Engine& engine, const std::function<bool()>& done, int frames = 2000) {
    int n = 0;
    while (!done() && n < frames) {
        engine.Frame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++n;
    }
    return n;
}
