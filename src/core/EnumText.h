#pragma once

#include <QHashFunctions>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace tallowmark {

// The one way an enumeration gets its stored words: each case beside its word, in declaration order.
// Stored words are persisted (database, settings, backups) and never change.
//
//   inline constexpr EnumText<HotCorner, 4> hotCornerText{{{
//       {HotCorner::topRight, "topRight"}, ...}}};
//   QString word = hotCornerText.word(HotCorner::topLeft);
//   std::optional<HotCorner> corner = hotCornerText.parse(u"topLeft");
template <typename Enum, std::size_t Count>
class EnumText {
public:
    struct Entry {
        Enum value;
        const char *word; // plain ASCII
    };

    constexpr explicit EnumText(std::array<Entry, Count> entries)
        : m_entries(entries)
    {
    }

    // Every case, in declaration order.
    constexpr std::array<Enum, Count> values() const
    {
        std::array<Enum, Count> result{};
        for (std::size_t i = 0; i < Count; ++i)
            result[i] = m_entries[i].value;
        return result;
    }

    QString word(Enum value) const
    {
        for (const Entry &entry : m_entries) {
            if (entry.value == value)
                return QString::fromLatin1(entry.word);
        }
        return {};
    }

    // Exact comparison, letter case included; any other text gives no value.
    std::optional<Enum> parse(QStringView text) const
    {
        for (const Entry &entry : m_entries) {
            if (text == QLatin1StringView(entry.word))
                return entry.value;
        }
        return std::nullopt;
    }

    // Hashes the stored word as a QString, so a case hashes like its word, not like its number.
    size_t hash(Enum value, size_t seed = 0) const noexcept
    {
        for (const Entry &entry : m_entries) {
            if (entry.value == value)
                return ::qHash(QString::fromLatin1(entry.word), seed);
        }
        return ::qHash(static_cast<int>(std::to_underlying(value)), seed);
    }

private:
    std::array<Entry, Count> m_entries;
};

} // namespace tallowmark
