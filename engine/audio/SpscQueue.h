#pragma once
// A fixed-capacity queue between exactly one producer thread and one consumer thread. Neither side
// blocks or allocates: a push into a full queue and a pop from an empty one return false.
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class SpscQueue {
  public:
    explicit SpscQueue(size_t capacity) : items(capacity + 1) {}

    bool Push(const T& item) {
        const size_t tail = tailIndex.load(std::memory_order_relaxed);
        const size_t next = Next(tail);
        if (next == headIndex.load(std::memory_order_acquire)) return false;
        items[tail] = item;
        tailIndex.store(next, std::memory_order_release);
        return true;
    }

    bool Pop(T& out) {
        const size_t head = headIndex.load(std::memory_order_relaxed);
        if (head == tailIndex.load(std::memory_order_acquire)) return false;
        out = items[head];
        headIndex.store(Next(head), std::memory_order_release);
        return true;
    }

  private:
    size_t Next(size_t i) const { return i + 1 == items.size() ? 0 : i + 1; }

    std::vector<T> items;  // one slot stays empty to tell full from empty
    alignas(64) std::atomic<size_t> headIndex{0};
    alignas(64) std::atomic<size_t> tailIndex{0};
};

}  // namespace engine
