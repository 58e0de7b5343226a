#pragma once

#include "platform/time/random.h"

#include <QList>

// Returns programmed values in turn, cycling; 0.5 when none are programmed.
class FakeRandom final : public Random
{
public:
    float next() override
    {
        ++draws;
        if (values.isEmpty())
            return 0.5f;
        return values.at(int((draws - 1) % values.size()));
    }

    QList<float> values;
    long long draws = 0;
};
