// SPDX-License-Identifier: MIT
#include "gazetteer/IntegerList.h"

#include "gazetteer/Bytes.h"
#include "gazetteer/GazetteerError.h"

#include <algorithm>

namespace kalvor::gazetteer {

TIntegerList::TIntegerList()
    : compare_([](std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }) {}

void TIntegerList::checkIndex(int index) const {
    if (index < 0 || index >= count())
        throw EIntegerListError("Индекс массива " + std::to_string(index) +
                                " выходит за пределы [0, " + std::to_string(count() - 1) + "]");
}

void TIntegerList::requireCompare() const {
    if (!compare_) throw EIntegerListError("Не установлена функция сравнения у TIntegerList");
}

void TIntegerList::reserveFor(int wanted) {
    if (wanted <= capacity_) return;
    // Capacity is rounded up to a multiple of kGrowStep. For example, wanting 17 gives
    // (17+15)/16*16 = 32. capacity_ is this class's own record; the vector may reserve more.
    capacity_ = (wanted + kGrowStep - 1) / kGrowStep * kGrowStep;
    items_.reserve(static_cast<std::size_t>(capacity_));
}

std::int32_t TIntegerList::at(int index) const {
    checkIndex(index);
    return items_[static_cast<std::size_t>(index)];
}

int TIntegerList::lowerBound(std::int32_t value) const {
    // Returns the first position whose entry does not order before `value`. This is only
    // meaningful while items_ is sorted by compare_.
    auto it =
        std::lower_bound(items_.begin(), items_.end(), value,
                         [this](std::int32_t a, std::int32_t b) { return compare_(a, b) < 0; });
    return static_cast<int>(it - items_.begin());
}

int TIntegerList::add(std::int32_t value) {
    // Unsorted lists just append, and the duplicates rule does not apply.
    if (!sorted_) {
        reserveFor(count() + 1);
        items_.push_back(value);
        return count() - 1;
    }
    requireCompare();
    int at = lowerBound(value);
    bool present = at < count() && compare_(items_[static_cast<std::size_t>(at)], value) == 0;
    // Under dupAccept the loop walks past the run of equal entries, so equal values keep the order
    // they were added in. For example, adding 3 to [1,3,3,5] finds lower bound 1, walks to 3, and
    // inserts at 3.
    if (present) {
        if (duplicates_ == dupIgnore) return at;
        if (duplicates_ == dupError) throw EIntegerListError("Значение уже имеется в списке");
        // dupAccept: after the equal entries already present.
        while (at < count() && compare_(items_[static_cast<std::size_t>(at)], value) == 0)
            ++at;
    }
    reserveFor(count() + 1);
    items_.insert(items_.begin() + at, value);
    return at;
}

void TIntegerList::remove(int index) {
    checkIndex(index);
    // Erasing keeps the order of the rest, so a sorted list stays sorted.
    items_.erase(items_.begin() + index);
}

void TIntegerList::clear() {
    items_.clear();
    // Releases the memory as well as the entries, and resets capacity_ to match.
    items_.shrink_to_fit();
    capacity_ = 0;
}

int TIntegerList::indexOf(std::int32_t value) const {
    // The two modes can disagree. A sorted list matches by compare_ returning 0, while an unsorted
    // one needs exact equality.
    if (sorted_) {
        requireCompare();
        int at = lowerBound(value);
        bool found = at < count() && compare_(items_[static_cast<std::size_t>(at)], value) == 0;
        return found ? at : -1;
    }
    auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TIntegerList::sort() {
    requireCompare();
    // The stable sort keeps equal entries in their present order. sorted_ is not changed here.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](std::int32_t a, std::int32_t b) { return compare_(a, b) < 0; });
}

void TIntegerList::setSorted(bool sorted) {
    // The list is sorted only when the mode is switched on. Switching it off keeps the current
    // order.
    if (sorted && !sorted_) sort();
    sorted_ = sorted;
}

Status TIntegerList::readFrom(std::string_view payload) {
    clear();
    if (payload.empty()) return Ok{};
    if (payload.size() < 2)
        return Error{kIntListNoCount, "список чисел длиной " + std::to_string(payload.size()) +
                                          " байт не вмещает счётчик"};
    const int announced = bytes::u16(payload, 0);
    // Only whole 4-byte values after the 2-byte count are taken, up to the announced count. For
    // example, an 11-byte payload announcing 3 reads (11-2)/4 = 2 values and then reports
    // kIntListShort.
    const int present = static_cast<int>(
        std::min<std::size_t>((payload.size() - 2) / 4, static_cast<std::size_t>(announced)));
    reserveFor(present);
    for (int i = 0; i < present; ++i)
        add(bytes::i32(payload, 2 + 4 * static_cast<std::size_t>(i)));
    if (present < announced)
        return Error{kIntListShort, "список чисел объявляет " + std::to_string(announced) +
                                        " значений, но содержит только " + std::to_string(present)};
    return Ok{};
}

Status TIntegerList::writeTo(std::string& out) const {
    // The size is checked before anything is appended, so `out` is unchanged on failure.
    if (count() > kMaxStreamed)
        return Error{kIntListTooLong, "список из " + std::to_string(count()) +
                                          " чисел не помещается в поток (не более 65535)"};
    bytes::putU16(out, static_cast<std::uint16_t>(count()));
    for (auto v : items_)
        bytes::putI32(out, v);
    return Ok{};
}

} // namespace kalvor::gazetteer
