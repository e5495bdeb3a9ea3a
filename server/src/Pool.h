// A small pool of database connections: a worker borrows one for one call and hands it
// back. Connections are made on first need, up to the pool's size.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zserver {

template <class Conn>
class Pool {
public:
    Pool(size_t size, std::function<std::unique_ptr<Conn>()> make) : size_(size), make_(std::move(make)) {}

    class Lease {
    public:
        Lease(Pool& p, std::unique_ptr<Conn> c) : pool_(p), conn_(std::move(c)) {}
        ~Lease() { if (conn_) pool_.Return(std::move(conn_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Conn* operator->() { return conn_.get(); }
        Conn& operator*() { return *conn_; }
        // A connection that failed mid-call is dropped instead of returned.
        void Discard() { conn_.reset(); pool_.Forget(); }
    private:
        Pool& pool_;
        std::unique_ptr<Conn> conn_;
    };

    Lease Borrow() {
        std::unique_lock lock(mu_);
        cv_.wait(lock, [&] { return !idle_.empty() || made_ < size_; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
        ++made_;
        lock.unlock();
        try {
            return Lease(*this, make_());
        } catch (...) {
            Forget();
            throw;
        }
    }

private:
    void Return(std::unique_ptr<Conn> c) {
        { std::lock_guard lock(mu_); idle_.push_back(std::move(c)); }
        cv_.notify_one();
    }
    void Forget() {
        { std::lock_guard lock(mu_); --made_; }
        cv_.notify_one();
    }

    size_t size_;
    size_t made_ = 0;
    std::function<std::unique_ptr<Conn>()> make_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::vector<std::unique_ptr<Conn>> idle_;
};

}  // namespace zserver
