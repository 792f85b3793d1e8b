#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The pictures that a control keeps of its drawing, so that a repaint with nothing changed
// copies one instead of drawing anew. A picture is drawn from its look alone, the key it is
// kept under: what the drawing needs is in the look, so the key cannot miss an input, and
// an input left out of the look is missing from the very first picture, not stale in a
// later one. The pictures of the latest looks are kept, the newest first.
template<class Look, class Picture>
class PictureCache
{
public:
    explicit PictureCache(std::size_t capacity = 1)
        : m_capacity(capacity)
    {
    }

    // The picture of the look, drawn by draw(look) unless one is kept.
    template<class Draw>
    const Picture &picture(const Look &look, Draw draw)
    {
        auto found = std::find_if(m_kept.begin(), m_kept.end(), [&look](const Kept &kept) { return kept.look == look; });
        if (found == m_kept.end()) {
            if (m_kept.size() == m_capacity)
                m_kept.pop_back();
            m_kept.insert(m_kept.begin(), Kept{look, draw(look)});
        } else {
            std::rotate(m_kept.begin(), found, found + 1);
        }
        return m_kept.front().picture;
    }

    // Lets go of the pictures of the looks that will not come back.
    template<class Predicate>
    void dropIf(Predicate willNotComeBack)
    {
        std::erase_if(m_kept, [&willNotComeBack](const Kept &kept) { return willNotComeBack(kept.look); });
    }

private:
    struct Kept
    {
        Look look;
        Picture picture;
    };

    std::size_t m_capacity;
    std::vector<Kept> m_kept;
};
