#include "Deflate.h"

#include <algorithm>
#include <array>

namespace {

constexpr int windowSize = 32768;
constexpr int minMatch = 3;
constexpr int maxMatch = 258;
constexpr int maxChain = 128;
constexpr int hashSize = 1 << 15;

constexpr std::array<int, 29> lengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> lengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> distanceBase{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                           33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> distanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitWriter
{
public:
    // Plain values go in lowest bit first.
    void put(std::uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i)
            putBit((value >> i) & 1U);
    }

    // Huffman codes go in highest bit first.
    void putCode(std::uint32_t code, int bits)
    {
        for (int i = bits - 1; i >= 0; --i)
            putBit((code >> i) & 1U);
    }

    std::vector<std::uint8_t> &flush()
    {
        if (m_count > 0)
            m_bytes.push_back(std::uint8_t(m_pending));
        m_pending = 0;
        m_count = 0;
        return m_bytes;
    }

private:
    void putBit(std::uint32_t bit)
    {
        m_pending |= bit << m_count;
        if (++m_count == 8) {
            m_bytes.push_back(std::uint8_t(m_pending));
            m_pending = 0;
            m_count = 0;
        }
    }

    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_pending = 0;
    int m_count = 0;
};

void putSymbol(BitWriter &out, int symbol)
{
    if (symbol < 144)
        out.putCode(std::uint32_t(0x30 + symbol), 8);
    else if (symbol < 256)
        out.putCode(std::uint32_t(0x190 + symbol - 144), 9);
    else if (symbol < 280)
        out.putCode(std::uint32_t(symbol - 256), 7);
    else
        out.putCode(std::uint32_t(0xC0 + symbol - 280), 8);
}

template<std::size_t N>
int codeIndex(const std::array<int, N> &bases, int value)
{
    int index = int(N) - 1;
    while (bases[std::size_t(index)] > value)
        --index;
    return index;
}

void putMatch(BitWriter &out, int length, int distance)
{
    const int lengthCode = codeIndex(lengthBase, length);
    putSymbol(out, 257 + lengthCode);
    out.put(std::uint32_t(length - lengthBase[std::size_t(lengthCode)]), lengthExtra[std::size_t(lengthCode)]);
    const int distanceCode = codeIndex(distanceBase, distance);
    out.putCode(std::uint32_t(distanceCode), 5);
    out.put(std::uint32_t(distance - distanceBase[std::size_t(distanceCode)]),
            distanceExtra[std::size_t(distanceCode)]);
}

class MatchFinder
{
public:
    explicit MatchFinder(const std::vector<std::uint8_t> &data)
        : m_data(data)
        , m_head(hashSize, -1)
        , m_previous(data.size(), -1)
    {
    }

    void insert(int position)
    {
        if (std::size_t(position) + minMatch > m_data.size())
            return;
        const int key = hash(position);
        m_previous[std::size_t(position)] = m_head[std::size_t(key)];
        m_head[std::size_t(key)] = position;
    }

    // The longest earlier repeat of the bytes at position: {length, distance}.
    std::pair<int, int> longest(int position) const
    {
        if (std::size_t(position) + minMatch > m_data.size())
            return {0, 0};
        const int limit = std::min<int>(maxMatch, int(m_data.size()) - position);
        int bestLength = 0;
        int bestDistance = 0;
        int candidate = m_head[std::size_t(hash(position))];
        for (int chain = 0; candidate >= 0 && position - candidate <= windowSize && chain < maxChain; ++chain) {
            int length = 0;
            while (length < limit && m_data[std::size_t(candidate + length)] == m_data[std::size_t(position + length)])
                ++length;
            if (length > bestLength) {
                bestLength = length;
                bestDistance = position - candidate;
                if (length == limit)
                    break;
            }
            candidate = m_previous[std::size_t(candidate)];
        }
        return {bestLength, bestDistance};
    }

private:
    int hash(int position) const
    {
        const auto at = [this, position](int i) { return int(m_data[std::size_t(position + i)]); };
        return ((at(0) << 10) ^ (at(1) << 5) ^ at(2)) & (hashSize - 1);
    }

    const std::vector<std::uint8_t> &m_data;
    std::vector<int> m_head;
    std::vector<int> m_previous;
};

std::uint32_t adler32(const std::vector<std::uint8_t> &data)
{
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521U;
        b = (b + a) % 65521U;
    }
    return (b << 16) | a;
}

} // namespace

namespace Deflate {

std::vector<std::uint8_t> zlibStream(const std::vector<std::uint8_t> &data)
{
    BitWriter out;
    out.put(0x78, 8); // deflate with a 32 KiB window
    out.put(0x01, 8); // no dictionary; header checksum
    out.put(1, 1);    // the last block
    out.put(1, 2);    // fixed codes

    MatchFinder finder(data);
    int position = 0;
    while (std::size_t(position) < data.size()) {
        const auto [length, distance] = finder.longest(position);
        if (length >= minMatch) {
            putMatch(out, length, distance);
            for (int i = 0; i < length; ++i)
                finder.insert(position + i);
            position += length;
        } else {
            putSymbol(out, data[std::size_t(position)]);
            finder.insert(position);
            ++position;
        }
    }
    putSymbol(out, 256);

    std::vector<std::uint8_t> stream = std::move(out.flush());
    const std::uint32_t checksum = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(std::uint8_t(checksum >> shift));
    return stream;
}

} // namespace Deflate
