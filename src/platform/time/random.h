#pragma once

#include <cstdint>

// Pseudo-random values in [0, 1).
class Random
{
public:
    virtual ~Random() = default;
    virtual float next() = 0;
};

// xorshift32 with a fixed seed: two runs draw the same sequence.
class FastRandom final : public Random
{
public:
    explicit FastRandom(std::uint32_t seed = 0x2545F491u) : m_state(seed ? seed : 1u) {}
    float next() override
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return float(m_state >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::uint32_t m_state;
};
