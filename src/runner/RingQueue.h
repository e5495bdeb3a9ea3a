// A first-in first-out queue over one reused buffer: pushing and popping in a steady state
// never touches the heap. The buffer grows (doubling) only when the queue is longer than it
// has ever been, so Reserve() once at set-up makes it allocation-free from then on.
#pragma once
#include <cstddef>
#include <vector>

template <typename T>
class RingQueue {
public:
    void Reserve(size_t n) {
        if (n > buf_.size()) Grow(n);
    }
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    const T& front() const { return buf_[head_]; }
    const T& back() const { return buf_[(head_ + count_ - 1) % buf_.size()]; }
    void clear() { head_ = count_ = 0; }
    void pop_front() {
        head_ = (head_ + 1) % buf_.size();
        --count_;
    }
    void push_back(const T& v) {
        if (count_ == buf_.size()) Grow(buf_.empty() ? 16 : buf_.size() * 2);
        buf_[(head_ + count_) % buf_.size()] = v;
        ++count_;
    }

private:
    void Grow(size_t n) {
        std::vector<T> next(n);
        for (size_t i = 0; i < count_; ++i) next[i] = buf_[(head_ + i) % buf_.size()];
        buf_.swap(next);
        head_ = 0;
    }
    std::vector<T> buf_;
    size_t head_ = 0, count_ = 0;
};
