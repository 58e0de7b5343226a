#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

struct Rates
{
    double ours;  // median of the rounds
    double bare;  // median of the rounds
    double ratio; // median of the rounds' ours / bare
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs ours and bare in turn, each first in every other round, so that a slower or
// busier stretch of a shared machine falls on both; gives the median rate of each and
// the median of the ratios of the rounds, which the load of the machine moves least.
inline Rates alternatingMedians(int rounds, const std::function<double()> &ours,
                                const std::function<double()> &bare)
{
    std::vector<double> oursRates;
    std::vector<double> bareRates;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            oursRates.push_back(ours());
            bareRates.push_back(bare());
        } else {
            bareRates.push_back(bare());
            oursRates.push_back(ours());
        }
    }
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
        ratios.push_back(oursRates[round] / bareRates[round]);
    return {median(oursRates), median(bareRates), median(ratios)};
}

// Steps of ours and of bare per second, in blocks of a few milliseconds in turn (ours,
// bare, bare, ours, ...) for the given time each round, so that both meet the same load
// and the same background flushes; a step returns false to stop on a failure (rate 0).
template <typename OursStep, typename BareStep>
Rates interleavedRates(int rounds, double roundSeconds, int blockSteps, OursStep ours,
                       BareStep bare)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursRates;
    std::vector<double> bareRates;
    std::vector<double> ratios;
    const auto block = [blockSteps](auto &step, Clock::duration &spent) {
        const auto start = Clock::now();
        for (int i = 0; i < blockSteps; ++i) {
            if (!step())
                return false;
        }
        spent += Clock::now() - start;
        return true;
    };
    for (int round = 0; round < rounds; ++round) {
        Clock::duration oursTime{};
        Clock::duration bareTime{};
        long long blocks = 0;
        const auto end = Clock::now() + std::chrono::duration<double>(roundSeconds);
        for (int turn = 0; Clock::now() < end; ++turn) {
            const bool fine = turn % 2 == 0 ? block(ours, oursTime) && block(bare, bareTime)
                                            : block(bare, bareTime) && block(ours, oursTime);
            if (!fine)
                return {0, 0, 0};
            ++blocks;
        }
        const double steps = double(blocks) * blockSteps;
        oursRates.push_back(steps / std::chrono::duration<double>(oursTime).count());
        bareRates.push_back(steps / std::chrono::duration<double>(bareTime).count());
        ratios.push_back(oursRates.back() / bareRates.back());
    }
    return {median(oursRates), median(bareRates), median(ratios)};
}

// Seconds taken by work, measured on the steady clock.
template <typename Work> double secondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
