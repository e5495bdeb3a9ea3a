// A read-mostly list that copies share: copying one (a model copied for a page, a component
// cloned with its object) takes no room of its own; the first change to a shared list gives
// the changed copy a list of its own, so the others, and the one it was copied from, keep
// what they had.
#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zs {
template <typename T>
class SharedList {
public:
    SharedList() = default;
    SharedList(std::initializer_list<T> items) {
        if (items.size()) items_ = std::make_shared<std::vector<T>>(items);
    }
    bool empty() const { return size() == 0; }
    std::size_t size() const { return items_ ? items_->size() : 0; }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    const T& front() const { return items_->front(); }
    const T* begin() const { return items_ ? items_->data() : nullptr; }
    const T* end() const { return begin() + size(); }
    // True while another copy holds the same items.
    bool shared() const { return items_ && items_.use_count() > 1; }

    // The items to change, this list's own from here on.
    std::vector<T>& Edit() {
        if (!items_) items_ = std::make_shared<std::vector<T>>();
        else if (items_.use_count() > 1) items_ = std::make_shared<std::vector<T>>(*items_);
        return *items_;
    }
    void push_back(const T& item) { Edit().push_back(item); }

    // Keeps the current items alive while the caller walks them and code it runs may change
    // this list (the change then goes to a fresh list of this one's).
    std::shared_ptr<const std::vector<T>> Hold() const { return items_; }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::shared_ptr<std::vector<T>> items_;
};
} // namespace zs
