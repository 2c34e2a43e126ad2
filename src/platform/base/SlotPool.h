#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hp {

// Values in reusable slots. A slot freed and taken again gets a new generation, so an id
// kept from before (index and generation) never reaches the later occupant.
template <class T> class SlotPool {
  public:
    // A free slot, emptied; its generation is the id's.
    std::uint32_t acquire() {
        if (!free_.empty()) {
            const std::uint32_t index = free_.back();
            free_.pop_back();
            return index;
        }
        slots_.push_back({});
        // Every slot may come back free: releasing one then needs no allocation.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    void release(std::uint32_t index) {
        Slot& slot = slots_[index];
        slot.value = T{};
        ++slot.generation;
        free_.push_back(index);
    }

    // Room for `n` slots, so that taking up to that many allocates nothing.
    void reserve(std::size_t n) {
        slots_.reserve(n);
        free_.reserve(n);
    }
    std::size_t capacity() const { return slots_.capacity(); }

    bool holds(std::uint32_t index, std::uint32_t generation) const {
        return index < slots_.size() && slots_[index].generation == generation;
    }
    std::uint32_t generation(std::uint32_t index) const { return slots_[index].generation; }
    T& operator[](std::uint32_t index) { return slots_[index].value; }
    const T& operator[](std::uint32_t index) const { return slots_[index].value; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(slots_.size()); }

  private:
    struct Slot {
        T value{};
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

} // namespace hp
