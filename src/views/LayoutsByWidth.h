#pragma once

#include <QList>

#include <utility>

namespace tallowmark {

// The layouts of a painted widget for the last few widths asked for: the layout engine asks for a
// few widths in turn, and laying text out is the costly part of a row or card.
template <typename Layout>
class LayoutsByWidth {
public:
    // The layout for the width, made with make(width) when it is not kept.
    template <typename Make>
    const Layout &at(int width, Make make) const
    {
        for (const auto &[laidOutWidth, layout] : m_layouts) {
            if (laidOutWidth == width)
                return layout;
        }
        if (m_layouts.size() == kept)
            m_layouts.removeFirst();
        m_layouts.append({width, make(width)});
        return m_layouts.last().second;
    }

    void clear() { m_layouts.clear(); }

private:
    static constexpr qsizetype kept = 3;
    mutable QList<std::pair<int, Layout>> m_layouts;
};

} // namespace tallowmark
