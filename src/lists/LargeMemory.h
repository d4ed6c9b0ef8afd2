#pragma once
// Memory for the big arrays of a line list. From 2 MiB up it is aligned to and advised
// for huge pages: filling a million-line list then costs tens of page faults, not tens
// of thousands.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace ftpd {

struct FreeMemory {
    void operator()(void* memory) const noexcept { std::free(memory); }
};

template <class T>
using LargeArray = std::unique_ptr<T[], FreeMemory>;

// Uninitialised; throws std::bad_alloc. From `hugeFrom` bytes up, aligned to and advised
// for huge pages.
void* AllocateLarge(std::size_t bytes, std::size_t hugeFrom = std::size_t{2} << 20);

// The bytes of `count` values of T. A count whose bytes do not fit in size_t would wrap to
// a small size that is then written past: it is refused with std::bad_array_new_length
// (a std::bad_alloc), as new T[count] refuses it.
template <class T>
std::size_t BytesOfArray(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
        throw std::bad_array_new_length();
    return count * sizeof(T);
}

// Twice `count`, for a growing array; refused as above where that wraps.
inline std::size_t DoubledCount(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / 2) throw std::bad_array_new_length();
    return count * 2;
}

template <class T>
LargeArray<T> MakeLargeArray(std::size_t count) {
    static_assert(std::is_trivial_v<T>);
    return LargeArray<T>(static_cast<T*>(AllocateLarge(BytesOfArray<T>(count))));
}

// An array of trivial values that grows at its end, for counts known only once a file has
// been read. From 1 MiB up it lives in huge pages, as a file's block does: on a virtual
// machine the first write to each 4 KiB page costs microseconds, which for a list of a
// hundred thousand entries is more than sorting them.
template <class T>
class GrowingArray {
    static_assert(std::is_trivial_v<T>);

public:
    GrowingArray() = default;
    GrowingArray(GrowingArray&& other) noexcept
        : data_(std::move(other.data_)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    GrowingArray& operator=(GrowingArray&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    void clear() { size_ = 0; }
    // Keeps the first `count` values.
    void Truncate(std::size_t count) {
        if (count < size_) size_ = count;
    }

    // Room for `count` values; pages are taken only as they are written.
    void reserve(std::size_t count) {
        if (count > capacity_) Grow(count);
    }
    void push_back(T value) {
        if (size_ == capacity_) Grow(capacity_ < 256 ? 256 : DoubledCount(capacity_));
        data_[size_++] = value;
    }
    void InsertAt(std::size_t at, T value) {
        if (size_ == capacity_) Grow(capacity_ < 256 ? 256 : DoubledCount(capacity_));
        std::memmove(data_.get() + at + 1, data_.get() + at, (size_ - at) * sizeof(T));
        data_[at] = value;
        ++size_;
    }
    void EraseAt(std::size_t at) {
        std::memmove(data_.get() + at, data_.get() + at + 1, (size_ - at - 1) * sizeof(T));
        --size_;
    }

private:
    static constexpr std::size_t kHugeFrom = std::size_t{1} << 20;

    void Grow(std::size_t count) {
        LargeArray<T> grown(static_cast<T*>(AllocateLarge(BytesOfArray<T>(count), kHugeFrom)));
        if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_ * sizeof(T));
        data_ = std::move(grown);
        capacity_ = count;
    }

    LargeArray<T> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace ftpd
