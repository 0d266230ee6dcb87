#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace tallowmark::RecordHashing {

// Feeds fields into one hash in order; an absent optional adds a marker of its own, distinct
// from every present value.
class Hasher {
public:
    explicit Hasher(size_t seed)
        : m_seed(seed)
    {
    }

    template <typename T>
    Hasher &add(const T &value)
    {
        m_seed = qHashMulti(m_seed, hashOf(value));
        return *this;
    }

    template <typename T>
    Hasher &add(const std::optional<T> &value)
    {
        m_seed = qHashMulti(m_seed, value.has_value());
        if (value)
            add(*value);
        return *this;
    }

    size_t result() const { return m_seed; }

private:
    static size_t hashOf(const QDateTime &date) { return ::qHash(date.toMSecsSinceEpoch()); }
    template <typename T>
    static size_t hashOf(const T &value)
    {
        using ::qHash;
        return qHash(value);
    }

    size_t m_seed;
};

} // namespace tallowmark::RecordHashing
